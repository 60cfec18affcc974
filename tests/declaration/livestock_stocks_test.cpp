/*
 * Tests for the herd counts. DeclarationState::I7 holds five columns for each species: initial
 * stock, bought, born, consumed and sold. The species is indexed by its place in kHerdSpecies.
 * finalStocks gives initial + bought + born - consumed - sold for each species in screen order.
 * herdFieldAccepted takes a key made of a column digit and a species, and refuses a consumed or
 * sold count that would leave that species' stock negative.
 */
#include "declaration/livestock_stocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace zel::declaration {
namespace {

// Sets the five counts (columns 1 to 5) of one species.
void setCounts(DeclarationState& d, std::string_view species, const std::array<double, 5>& counts) {
  // The species must be in kHerdSpecies; its position there is the second index of I7.
  const auto s = static_cast<size_t>(std::find(kHerdSpecies.begin(), kHerdSpecies.end(), species) -
                                     kHerdSpecies.begin());
  for (size_t column = 0; column < counts.size(); ++column) d.I7[column][s] = counts[column];
}

TEST(Livestock, FinalStocksInScreenOrder) {
  DeclarationState d;
  setCounts(d, "A", {1, 0, 0, 0, 0});
  setCounts(d, "B", {100, 20, 30, 5, 40});
  setCounts(d, "C", {3, 0, 0, 0, 0});
  setCounts(d, "S", {2, 0, 0, 0, 0});
  setCounts(d, "V1", {10, 1, 1, 1, 1});
  setCounts(d, "V2", {7, 0, 0, 0, 0});  // kept with the record, not on screen
  // Screen order is B, S, C, A, V1. B is 100 + 20 + 30 - 5 - 40 = 105 and V1 is 10 + 1 + 1 - 1 - 1
  // = 10; V2 has no place.
  const std::array<double, 5> expected = {105, 2, 3, 1, 10};
  EXPECT_EQ(finalStocks(d), expected);
}

TEST(Livestock, ConsumptionAndSalesMayNotLeaveANegativeStock) {
  struct Case {
    const char* name;
    std::string_view species;
    std::array<double, 5> counts;  // initial, bought, born, consumed, sold
    const char* key;
    bool accepted;
  };
  // Consumption is checked against initial + bought + born alone, and sales against the stock left
  // after consumption. For C, 5 - 5 is 0 so 4C passes, but 5 - 5 - 1 is -1 so 5C is refused.
  const Case cases[] = {
      {"consumption from nothing", "B", {0, 0, 0, 10, 0}, "4B", false},
      {"consumption lowered back to nothing", "B", {0, 0, 0, 0, 0}, "4B", true},
      {"consumption of every head", "S", {4, 3, 3, 10, 0}, "4S", true},
      {"consumption of one head more", "S", {4, 3, 3, 11, 0}, "4S", false},
      {"consumption left alone while sales make it negative", "C", {5, 0, 0, 5, 1}, "4C", true},
      {"sales beyond the stock", "C", {5, 0, 0, 5, 1}, "5C", false},
      {"sales of the whole stock", "A", {5, 1, 1, 2, 5}, "5A", true},
      {"other species", "V1", {0, 1, 1, 3, 0}, "4V1", false},
      {"initial stock never refuses", "B", {0, 0, 0, 0, 10}, "1B", true},
      {"purchases never refuse", "B", {0, 0, 0, 10, 10}, "2B", true},
      {"births never refuse", "B", {0, 0, 0, 10, 10}, "3B", true},
      {"the second other species has no field", "V2", {0, 0, 0, 10, 10}, "5V2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeclarationState d;
    setCounts(d, c.species, c.counts);
    EXPECT_EQ(herdFieldAccepted(d, c.key), c.accepted);
  }
}

TEST(Livestock, ARefusalConcernsOnlyTheSpeciesOfTheField) {
  DeclarationState d;
  // B is negative in both columns, yet keys of every other species are still accepted.
  setCounts(d, "B", {0, 0, 0, 10, 10});
  setCounts(d, "S", {5, 0, 0, 1, 1});
  for (const char* key : {"4S", "5S", "4C", "5V1"}) EXPECT_TRUE(herdFieldAccepted(d, key)) << key;
  for (const char* key : {"4B", "5B"}) EXPECT_FALSE(herdFieldAccepted(d, key)) << key;
}

}  // namespace
}  // namespace zel::declaration
