/*
 * Fills the declaration's three debt totals with the column sums of the debts list.
 */
#include "declaration/debt_totals.h"

namespace zel::declaration {

void SOMA_DIV(DeclarationState& d, const std::vector<DebtRow>& debts) {
  d.TOT_DIV2 = columnSum(debts, &DebtRow::I9_2);
  d.TOT_DIV3 = columnSum(debts, &DebtRow::I9_3);
  d.TOT_DIV4 = columnSum(debts, &DebtRow::I9_4);
}

}  // namespace zel::declaration
