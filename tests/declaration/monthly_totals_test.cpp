/*
 * Tests for the monthly table of rural receipts and expenses. REND_RURAL holds one receipt and one
 * expense cell per month as 14-character masked text. annualTotals sums those cells into I4_01 and
 * I4_02, and VE_DESPESAS marks in MES_NEG each month whose expense exceeds its receipt. SOMA_RUR
 * sums cash book entries into TRECRUR and TDESRUR by month, weighted by property share.
 * onCashBookLeft runs that sum and then rewrites the table, the totals and the marks from it.
 */
#include "declaration/monthly_totals.h"

#include <gtest/gtest.h>

#include <string>

#include "calc_fixture.h"
#include "declaration/recompute_moments.h"

namespace zel::declaration {
namespace {

using testing::typeMonths;

// A date in 2008, the 15th by default. Only valid dates may be asked for, as the optional result
// is dereferenced.
Date day(int month, int dayOfMonth = 15) { return *Date::fromYmd(2008, month, dayOfMonth); }

TEST(MonthlyTable, AnnualTotalsReadTheCellsAsTyped) {
  DeclarationState d;
  // Receipts are 1,234,567.89 + 0.11 + 1,000.00 = 1,235,568.00. Expenses are 100.50 + 99,999.49 =
  // 100,099.99, with the blank June cell counting as zero.
  d.REND_RURAL[0] = {"  1.234.567,89", "        100,50"};
  d.REND_RURAL[5] = {"          0,11", ""};
  d.REND_RURAL[11] = {"      1.000,00", "     99.999,49"};
  annualTotals(d);
  EXPECT_NEAR(d.I4_01, 1235568.00, 1e-6);
  EXPECT_NEAR(d.I4_02, 100099.99, 1e-6);
}

TEST(MonthlyTable, CellsAreMaskedText) {
  // Values round to cents and use dots for thousands and a comma for decimals, right-aligned in 14
  // characters; zero becomes a blank cell.
  EXPECT_EQ(monthCell(1234567.891), "  1.234.567,89");
  EXPECT_EQ(monthCell(500), "        500,00");
  EXPECT_EQ(monthCell(0), std::string(14, ' '));
  EXPECT_DOUBLE_EQ(monthValue(monthCell(98765.43)), 98765.43);
}

TEST(MonthlyTable, MonthsWithExpensesAboveReceiptsAreMarked) {
  struct Case {
    const char* name;
    std::vector<testing::MonthValues> months;
    const char* marks;  // January to December
  };
  // A month is marked only when its expense is strictly above its receipt, so 100 against 100 is
  // not marked. Marks left from before are cleared for months that are not marked.
  const Case cases[] = {
      {"no month", {{1, 100, 100}, {2, 100, 99.99}}, "            "},
      {"December like any month", {{12, 100, 100.01}}, "           *"},
      {"a blank receipt below an expense", {{3, 0, 0.01}, {7, 5, 6}}, "  *   *     "},
      {"every month", {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1},
                       {7, 0, 1}, {8, 0, 1}, {9, 0, 1}, {10, 0, 1}, {11, 0, 1}, {12, 0, 1}}, "************"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeclarationState d;
    d.MES_NEG.fill('*');  // left from an earlier table
    typeMonths(d, c.months);
    const std::string marks(c.marks);
    EXPECT_EQ(VE_DESPESAS(d), marks.find('*') != std::string::npos);
    EXPECT_EQ(std::string(d.MES_NEG.begin(), d.MES_NEG.end()), marks);
  }
}

TEST(CashBook, EntriesCountWithTheShareOfTheirProperty) {
  std::vector<PropertyRow> properties(3);
  properties[0].I2_04 = 100;
  properties[1].I2_04 = 50;
  properties[2].I2_04 = 0;

  struct Case {
    const char* name;
    CashBookRow row;
    int month;  // 0: counts nowhere
    double receipt, expense;
  };
  // An entry counts at I2_04 percent of the property named by its 1-based number, so 1000 on
  // property 2 at 50 % gives 500. Number 0, or a number past the list, counts in full. Only the
  // kinds "C" and "D" count.
  const Case cases[] = {
      {"expense on property 2 at 50 %", {day(3), 1000, 2, "D"}, 3, 0, 500},
      {"receipt on property 2 at 50 %", {day(3), 1000, 2, "C"}, 3, 500, 0},
      {"property 1 at 100 %", {day(12, 31), 80, 1, "C"}, 12, 80, 0},
      {"no property counts in full", {day(1, 1), 800, 0, "C"}, 1, 800, 0},
      {"a property beyond the list counts in full", {day(6), 300, 4, "D"}, 6, 0, 300},
      {"a property with no share counts nothing", {day(5), 999, 3, "D"}, 5, 0, 0},
      {"an undated entry is skipped", {Date(), 200, 1, "D"}, 0, 0, 0},
      {"neither receipt nor expense", {day(2), 700, 1, "X"}, 0, 0, 0},
      {"a lower-case kind is not a kind", {day(2), 700, 1, "c"}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeclarationState d;
    // The sums start from 1, so the expectations also show that SOMA_RUR clears every month before
    // adding.
    d.TRECRUR.fill(1);  // left from an earlier sum
    d.TDESRUR.fill(1);
    SOMA_RUR(d, properties, {c.row});
    for (int m = 1; m <= kMonths; ++m) {
      EXPECT_DOUBLE_EQ(d.TRECRUR[m - 1], m == c.month ? c.receipt : 0) << "month " << m;
      EXPECT_DOUBLE_EQ(d.TDESRUR[m - 1], m == c.month ? c.expense : 0) << "month " << m;
    }
  }
}

TEST(CashBook, EntriesOfAMonthAddUp) {
  std::vector<PropertyRow> properties(2);
  properties[0].I2_04 = 100;
  properties[1].I2_04 = 33.33;
  DeclarationState d;
  SOMA_RUR(d, properties,
           {{day(4, 1), 100, 2, "C"}, {day(4, 30), 250.10, 0, "C"}, {day(4, 2), 10, 2, "D"}, {day(5), 1, 1, "C"}});
  // April receipts are 100 at 33.33 %, which is 33.33, plus 250.10 in full. The expense is 10 at
  // 33.33 %, which is 3.333. May's entry falls in its own month.
  EXPECT_NEAR(d.TRECRUR[3], 33.33 + 250.10, 1e-9);
  EXPECT_NEAR(d.TDESRUR[3], 3.333, 1e-9);
  EXPECT_DOUBLE_EQ(d.TRECRUR[4], 1);
}

TEST(CashBook, LeavingItRefillsTheMonthlyTable) {
  std::vector<PropertyRow> properties(2);
  properties[1].I2_04 = 50;
  DeclarationState d;
  typeMonths(d, {{2, 999, 999}});  // typed before: replaced by the cash book
  // January has a 400 receipt against a 500 expense (1000 at 50 %), so it is marked. December's
  // 2000.004 shows as 2.000,00, and February, typed before, becomes blank.
  EXPECT_TRUE(onCashBookLeft(d, properties,
                             {{day(1), 1000, 2, "D"}, {day(1), 400, 0, "C"}, {day(12), 2000.004, 0, "C"}}));
  EXPECT_EQ(d.REND_RURAL[0][0], "        400,00");
  EXPECT_EQ(d.REND_RURAL[0][1], "        500,00");
  EXPECT_EQ(d.REND_RURAL[1][0], std::string(14, ' '));
  EXPECT_EQ(d.REND_RURAL[11][0], "      2.000,00");
  EXPECT_NEAR(d.I4_01, 2400, 1e-9);
  EXPECT_NEAR(d.I4_02, 500, 1e-9);
  EXPECT_EQ(d.MES_NEG[0], '*');
  EXPECT_EQ(d.MES_NEG[1], ' ');
}

TEST(CashBook, AMonthBeyondItsCellLeavesTheTableAsItWas) {
  DeclarationState d;
  typeMonths(d, {{2, 10, 20}});
  const auto before = d.REND_RURAL;
  // Two receipts of 600,000,000 make 1,200,000,000 for March, which does not fit a 14-character
  // cell. The call therefore returns false and leaves the table and I4_01 as typed, although
  // TRECRUR holds the sum.
  EXPECT_FALSE(onCashBookLeft(d, {}, {{day(3), 600000000, 0, "C"}, {day(3), 600000000, 0, "C"}}));
  EXPECT_DOUBLE_EQ(d.TRECRUR[2], 1200000000);
  EXPECT_EQ(d.REND_RURAL, before);
  EXPECT_NEAR(d.I4_01, 10, 1e-9);
}

}  // namespace
}  // namespace zel::declaration
