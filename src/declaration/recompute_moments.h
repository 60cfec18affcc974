// What is recomputed when, one function per moment of the declaration
// session. Each sets the working values only; the screen on display then
// shows what changed:
//
// | moment                                                   | function                  | values set                     |
// |----------------------------------------------------------|---------------------------|--------------------------------|
// | screen 2 starts; a monthly value changes                 | onMonthlyTableChanged     | I4_01, I4_02, MES_NEG          |
// | the cash book is left from the monthly table             | onCashBookLeft            | TRECRUR, TDESRUR, REND_RURAL,  |
// |                                                          |                           | I4_01, I4_02, MES_NEG          |
// | a cash-book entry changes                                | onCashBookEntryChanged    | TRECRUR, TDESRUR               |
// | screen 3 starts; a field of screen 3 is left; Alt U      | onResultBoxInput          | OPTA, I4_03 ... I6_10 (abroad  |
// |   on screen 3                                            |                           |   also I4_01)                  |
// | screen 1 abroad starts; a property value abroad changes  | onPropertiesAbroadChanged | NTOTUS, NTOT20US, NTOT20RS     |
// |   (after CALUCRO on the changed row)                     |                           |                                |
// | screen 6 starts; a debt value changes                    | onDebtsChanged            | TOT_DIV2, TOT_DIV3, TOT_DIV4   |
// | screen 4 starts; a livestock field is left               | finalStocks and           | nothing: the stocks are        |
// |                                                          |   herdFieldAccepted       |   returned                     |
// | a declaration is loaded; a declaration is to be saved    | onLoadOrSave              | every line of the result box,  |
// |                                                          |                           |   the property and debt totals |
#pragma once

#include <vector>

#include "declaration/activity.h"
#include "declaration/declaration_state.h"
#include "declaration/livestock_stocks.h"
#include "declaration/work_copy_rows.h"

namespace zel::declaration {

// Lines 01 and 02 from the monthly table, and its month marks. True when
// some month is marked.
bool onMonthlyTableChanged(DeclarationState& d);

// The monthly sums of the cash book, as the cash book stands.
void onCashBookEntryChanged(DeclarationState& d, const std::vector<PropertyRow>& properties,
                            const std::vector<CashBookRow>& cashBook);

// The monthly table refilled from the cash book, then lines 01 and 02 and
// the month marks. False when a month's sum does not fit its cell: the
// monthly table is then left as it was (the sums are still set).
bool onCashBookLeft(DeclarationState& d, const std::vector<PropertyRow>& properties,
                    const std::vector<CashBookRow>& cashBook);

// The result box.
void onResultBoxInput(DeclarationState& d, const Activity& a);

// The property totals abroad.
void onPropertiesAbroadChanged(DeclarationState& d, const std::vector<PropertyRow>& properties);

// The debt totals.
void onDebtsChanged(DeclarationState& d, const std::vector<DebtRow>& debts);

// Every line, as after a load and before every save: in Brazil lines 01
// and 02 from the monthly table; abroad the property totals and line 01
// from the properties; then the result box; and the debt totals the save
// takes the debts contracted and paid in 2008 from (TOT_DIV3, TOT_DIV4).
void onLoadOrSave(DeclarationState& d, const Activity& a, const std::vector<PropertyRow>& properties,
                  const std::vector<DebtRow>& debts);

}  // namespace zel::declaration
