#include "declaration/recompute_moments.h"

#include <gtest/gtest.h>

#include "calc_fixture.h"
#include "declaration/debt_totals.h"
#include "declaration/properties_abroad.h"

namespace zel::declaration {
namespace {

TEST(LoadOrSave, AbroadLinesComeFromThePropertiesWithoutTheResultScreen) {
  PropertyRow row;
  CALUCRO(row, 50000, kColumnReceipts, 2.3362);
  CALUCRO(row, 30000, kColumnExpenses, 2.3362);
  CALUCRO(row, 2.5, kColumnPerDollar, 2.3362);
  DeclarationState d;  // freshly loaded: every line 0
  testing::typeYear(d, 5000, 1000);  // the monthly table is not the activity abroad's
  onLoadOrSave(d, activityOf("X", 2.3362), {row}, {});
  EXPECT_DOUBLE_EQ(d.I4_01, 8000);
  EXPECT_EQ(d.I4_02, 0);
  EXPECT_NEAR(d.I4_03, 18689.60, 1e-6);
  EXPECT_NEAR(d.I4_07, 9344.80, 1e-6);
  EXPECT_NEAR(d.I6_10, 9344.80, 1e-6);
}

TEST(LoadOrSave, BrazilLinesComeFromTheMonthlyTableNotTheProperties) {
  PropertyRow row;
  row.RESUS = 8000, row.OPC20US = 4000, row.OPC20RS = 9344.80;
  DeclarationState d;
  testing::typeYear(d, 5000, 1000);
  onLoadOrSave(d, activityOf(" ", 2.3362), {row}, {});
  EXPECT_DOUBLE_EQ(d.I4_01, 5000);
  EXPECT_DOUBLE_EQ(d.I4_02, 1000);
  EXPECT_DOUBLE_EQ(d.I4_03, 4000);
  EXPECT_DOUBLE_EQ(d.I4_06, 1000);
  EXPECT_EQ(d.NTOTUS, 0);
}

TEST(LoadOrSave, DebtTotalsForTheSave) {
  const std::vector<DebtRow> debts = {{1000, 2500.50, 300}, {0, 100, 99.99}, {-50, 0, 0}};
  DeclarationState d;
  // Each total sums one column of the debt rows, for example 1000 + 0 - 50 = 950.
  onLoadOrSave(d, activityOf(" ", 0), {}, debts);
  EXPECT_NEAR(d.TOT_DIV2, 950, 1e-9);
  EXPECT_NEAR(d.TOT_DIV3, 2600.50, 1e-9);
  EXPECT_NEAR(d.TOT_DIV4, 399.99, 1e-9);
  onDebtsChanged(d, {});
  EXPECT_EQ(d.TOT_DIV2, 0);
  EXPECT_EQ(d.TOT_DIV3, 0);
  EXPECT_EQ(d.TOT_DIV4, 0);
}

}  // namespace
}  // namespace zel::declaration
