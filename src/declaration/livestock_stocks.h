// The livestock box: the final stock of each species and the check of a
// count being left, which refuses a consumption or a sale that would leave
// the species with a negative stock.
#pragma once

#include <array>
#include <string_view>

#include "declaration/declaration_state.h"

namespace zel::declaration {

// Species in the order of the livestock rows on screen and on paper.
inline constexpr std::array<std::string_view, 5> kHerdRows = {"B", "S", "C", "A", "V1"};

// Initial stock + bought + born - consumed or lost - sold, per species in
// kHerdRows order.
std::array<double, kHerdRows.size()> finalStocks(const DeclarationState& d);

// The check of the count field `key` (column digit and species, "4B",
// "5V1") being left: false for a consumption (column 4) that leaves the
// stock before sales negative, or a sale (column 5) that leaves the final
// stock negative. The other columns, and keys of no field, are accepted.
bool herdFieldAccepted(const DeclarationState& d, std::string_view key);

}  // namespace zel::declaration
