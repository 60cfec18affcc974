// Small builders of the working values the computation tests start from.
#pragma once

#include <cmath>
#include <vector>

#include "declaration/declaration_state.h"
#include "declaration/monthly_totals.h"

namespace zel::declaration::testing {

// Months (1-based) with their receipts and expenses typed into the
// monthly table; the other months stay blank.
struct MonthValues {
  int month;
  double receipts;
  double expenses;
};

inline void typeMonths(DeclarationState& d, const std::vector<MonthValues>& months) {
  for (const auto& m : months) {
    d.REND_RURAL[m.month - 1][0] = monthCell(m.receipts);
    d.REND_RURAL[m.month - 1][1] = monthCell(m.expenses);
  }
}

// The year's receipts and expenses spread over January and December, so
// that both ends of the table count.
inline void typeYear(DeclarationState& d, double receipts, double expenses) {
  const long long r = std::llround(receipts * 100), e = std::llround(expenses * 100);
  typeMonths(d, {{1, static_cast<double>(r - r / 4) / 100, static_cast<double>(e - e / 4) / 100},
                 {12, static_cast<double>(r / 4) / 100, static_cast<double>(e / 4) / 100}});
}

}  // namespace zel::declaration::testing
