// The totals of the debts list's three value columns (shown under the list;
// the last two are also the activity's debts contracted and paid in 2008).
#pragma once

#include <vector>

#include "declaration/declaration_state.h"
#include "declaration/work_copy_rows.h"

namespace zel::declaration {

// SOMA_DIV: TOT_DIV2, TOT_DIV3, TOT_DIV4 := the sums of I9_2, I9_3, I9_4.
void SOMA_DIV(DeclarationState& d, const std::vector<DebtRow>& debts);

}  // namespace zel::declaration
