#include "declaration/debt_totals.h"

namespace zel::declaration {

void SOMA_DIV(DeclarationState& d, const std::vector<DebtRow>& debts) {
  double balance2007 = 0, balance2008 = 0, paid = 0;
  for (const auto& row : debts) {
    balance2007 += row.I9_2;
    balance2008 += row.I9_3;
    paid += row.I9_4;
  }
  d.TOT_DIV2 = balance2007;
  d.TOT_DIV3 = balance2008;
  d.TOT_DIV4 = paid;
}

}  // namespace zel::declaration
