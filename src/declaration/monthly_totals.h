// The monthly table of receipts and expenses (REND_RURAL, cells held as
// masked text) and what is summed from it and into it: the annual totals
// (lines 01 and 02), the marks of the months whose expenses exceed their
// receipts, and the monthly sums of the cash book weighted by the
// taxpayer's share in each property.
#pragma once

#include <string>
#include <vector>

#include "declaration/declaration_state.h"
#include "declaration/work_copy_rows.h"

namespace zel::declaration {

// A monthly-table cell of a value: kMoneyMask, blank for zero.
std::string monthCell(double value);
// The value a cell holds (CAR_TO_VAL of its text).
double monthValue(const std::string& cell);

// I4_01 and I4_02 := the sums of the twelve receipts and expenses.
void annualTotals(DeclarationState& d);

// MES_NEG[m] := '*' when month m's receipts are below its expenses, else
// ' '. True when some month was marked.
bool VE_DESPESAS(DeclarationState& d);

// TRECRUR and TDESRUR := the cash book summed by month: an entry counts
// with the share (I2_04) of the property its NROIMO names by position in
// `properties`, in full when it names none or one beyond the list; "C"
// entries are receipts, "D" expenses, others and undated ones count nothing.
void SOMA_RUR(DeclarationState& d, const std::vector<PropertyRow>& properties,
              const std::vector<CashBookRow>& cashBook);

// The monthly table := TRECRUR and TDESRUR as cells. A month summing
// beyond what a cell holds (999.999.999,99) would read back as zero: then
// nothing is changed and the answer is false, for the caller to say so.
bool monthsFromCashBook(DeclarationState& d);

// The conversion table after a change in `column` (1 reais, 2 dollars) of
// CALC_MENS: every month's other column is rebuilt from this one at the
// month's rate, its cents cut rather than rounded (DESPREZA); the totals
// row follows, and the total in reais is left in QCR and QCR1 (QUF 0).
// A month whose converted value would not fit its cell is left blank.
void convertMonths(DeclarationState& d, int column);

// Whether a text reads as an amount (digits, with thousands points, a
// decimal comma and a leading minus): what may reach a monthly cell.
bool readsAsAmount(const std::string& text);

}  // namespace zel::declaration
