// Where the computed values of the open declaration stand on its screens:
// one table of positions and masks, written by one routine.
#pragma once

namespace zel::declaration {

enum class ResultView {
  kPropertyTotals,  // screen 1 abroad: the properties' totals
  kMonthlyTotals,   // screen 2: lines 01 and 02, the month marks
  kResultBox,       // screen 3: the lines of the result box
  kHerdStocks,      // screen 4: the final stocks
  kDebtTotals,      // screen 6: the totals of the debts' value columns
};

// Writes the values of a view from the working values.
void showResults(ResultView v);

}  // namespace zel::declaration
