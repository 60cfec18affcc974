/*
 * Pairs each moment of the session with the recomputations it needs. Each function calls
 * annualTotals, VE_DESPESAS, SOMA_RUR, monthsFromCashBook, resultBox, SOMAREC and SOMA_DIV in a
 * fixed order.
 */
#include "declaration/recompute_moments.h"

#include "declaration/debt_totals.h"
#include "declaration/monthly_totals.h"
#include "declaration/properties_abroad.h"
#include "declaration/result_box.h"

namespace zel::declaration {

bool onMonthlyTableChanged(DeclarationState& d) {
  annualTotals(d);
  return VE_DESPESAS(d);
}

void onCashBookEntryChanged(DeclarationState& d, const std::vector<PropertyRow>& properties,
                            const std::vector<CashBookRow>& cashBook) {
  SOMA_RUR(d, properties, cashBook);
}

bool onCashBookLeft(DeclarationState& d, const std::vector<PropertyRow>& properties,
                    const std::vector<CashBookRow>& cashBook) {
  SOMA_RUR(d, properties, cashBook);
  // The month marks are recomputed even when the refill fails, and their answer is dropped. The
  // caller learns only whether the refill succeeded.
  const bool filled = monthsFromCashBook(d);
  onMonthlyTableChanged(d);
  return filled;
}

void onResultBoxInput(DeclarationState& d, const Activity& a) { resultBox(d, a); }

void onPropertiesAbroadChanged(DeclarationState& d, const std::vector<PropertyRow>& properties) {
  SOMAREC(d, properties);
}

void onDebtsChanged(DeclarationState& d, const std::vector<DebtRow>& debts) { SOMA_DIV(d, debts); }

void onLoadOrSave(DeclarationState& d, const Activity& a, const std::vector<PropertyRow>& properties,
                  const std::vector<DebtRow>& debts) {
  if (a.abroad) SOMAREC(d, properties);
  else annualTotals(d);
  resultBox(d, a);
  SOMA_DIV(d, debts);
}

}  // namespace zel::declaration
