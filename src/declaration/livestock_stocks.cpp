/*
 * Computes each species' stocks from the count columns of I7: columns 1 to 3 add, column 4
 * (consumed) and column 5 (sold) subtract. Rows follow kHerdRows, while I7 is indexed by a
 * species' position in kHerdSpecies, and speciesIndex translates between the two. stockBeforeSales
 * serves both the final stocks and the check of a field being left.
 */
#include "declaration/livestock_stocks.h"

#include <algorithm>

namespace zel::declaration {

namespace {

constexpr int kConsumed = 4;
constexpr int kSold = 5;

size_t speciesIndex(std::string_view species) {
  return static_cast<size_t>(std::find(kHerdSpecies.begin(), kHerdSpecies.end(), species) -
                             kHerdSpecies.begin());
}

// column is 1-based, as in the field keys ("4B"), and I7's rows are 0-based.
double count(const DeclarationState& d, int column, size_t species) {
  return d.I7[static_cast<size_t>(column - 1)][species];
}

double stockBeforeSales(const DeclarationState& d, size_t s) {
  // Worked example: initial 10, bought 2, born 3 and consumed 4 give 11.
  return count(d, 1, s) + count(d, 2, s) + count(d, 3, s) - count(d, kConsumed, s);
}

}  // namespace

std::array<double, kHerdRows.size()> finalStocks(const DeclarationState& d) {
  std::array<double, kHerdRows.size()> stocks{};
  for (size_t i = 0; i < kHerdRows.size(); ++i) {
    const size_t s = speciesIndex(kHerdRows[i]);
    stocks[i] = stockBeforeSales(d, s) - count(d, kSold, s);
  }
  return stocks;
}

bool herdFieldAccepted(const DeclarationState& d, std::string_view key) {
  if (key.size() < 2) return true;
  const int column = key[0] - '0';
  const auto species = key.substr(1);
  // A key whose species is not a livestock row, such as "7X", is accepted without a check.
  if (std::find(kHerdRows.begin(), kHerdRows.end(), species) == kHerdRows.end()) return true;
  const size_t s = speciesIndex(species);
  if (column == kConsumed) return stockBeforeSales(d, s) >= 0;
  // With 11 before sales, a sale of 12 gives -1 and is refused, while a sale of 11 is accepted.
  if (column == kSold) return stockBeforeSales(d, s) - count(d, kSold, s) >= 0;
  return true;
}

}  // namespace zel::declaration
