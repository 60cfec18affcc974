/*
 * Checks how the result box's lines are derived for the activity in Brazil and abroad, both on
 * load or save and through the screen calls, and how money is rounded and fitted to its fields.
 * The Brazil table runs both paths from the same declaration and expects the same lines from each.
 * Abroad, the lines come from property rows built with CALUCRO and totalled on load. Option
 * letters, overflowing lines and stored rounding are checked on their own.
 */
#include "declaration/result_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc_fixture.h"
#include "declaration/money_fields.h"
#include "declaration/properties_abroad.h"
#include "declaration/recompute_moments.h"
#include "platform/sys/text.h"

namespace zel::declaration {
namespace {

using testing::typeYear;

constexpr double kTolerance = 1e-6;
const Activity kBrazil = activityOf(" ", 2.3362);

struct BoxLines {
  double l03, l05, l06, l07, l08, l610;
};

void expectLines(const DeclarationState& d, const BoxLines& e) {
  EXPECT_NEAR(d.I4_03, e.l03, kTolerance) << "line 03";
  EXPECT_NEAR(d.I4_05, e.l05, kTolerance) << "line 05";
  EXPECT_NEAR(d.I4_06, e.l06, kTolerance) << "line 06";
  EXPECT_NEAR(d.I4_07, e.l07, kTolerance) << "line 07";
  EXPECT_NEAR(d.I5_08, e.l08, kTolerance) << "line 08";
  EXPECT_NEAR(d.I6_10, e.l610, kTolerance) << "line 10 of box 6";
}

struct BrazilCase {
  const char* name;
  double receipts, expenses, loss;  // monthly table totals, line 04
  const char* opta;
  const char* optaAnt;
  double line09, line10;  // lines 09 and 10 of box 5
  BoxLines expected;
};

const BrazilCase kBrazilCases[] = {
    {"profit, option smaller than the result after the loss", 100000, 70000, 5000, "S", "N", 1000, 500,
     {30000, 25000, 20000, 20000, 0, 10500}},
    {"loss, no option", 10000, 25000, 0, "N", "N", 0, 0, {-15000, -15000, -15000, -15000, 15000, 0}},
    {"loss, option taken: the loss is still the taxable result", 10000, 25000, 0, "S", "N", 0, 0,
     {-15000, -15000, 2000, -15000, 15000, 0}},
    {"loss in the simplified declaration carries nothing", 10000, 25000, 0, "S", "S", 0, 0,
     {-15000, -15000, 2000, -15000, 0, 0}},
    // The loss is not added back to the non-taxable result when dropped.
    {"loss in the simplified declaration with future deliveries", 10000, 25000, 0, "S", "S", 20000, 0,
     {-15000, -15000, 2000, -15000, 0, 5000}},
    {"loss carried with future deliveries", 10000, 25000, 0, "S", "N", 20000, 0,
     {-15000, -15000, 2000, -15000, 15000, 5000}},
    {"earlier loss larger than the result is carried", 20000, 15000, 8000, "N", "N", 0, 0,
     {5000, -3000, -3000, -3000, 3000, 5000}},
    {"option larger than the result: the result is taxed", 50000, 45000, 0, "S", "N", 0, 0,
     {5000, 5000, 10000, 5000, 0, 0}},
    {"20 % kept at full precision", 12345.67, 0, 0, "S", "S", 0, 0,
     {12345.67, 12345.67, 2469.134, 2469.134, 0, 9876.536}},
    {"advances above the result leave nothing non-taxable", 10000, 0, 0, "N", "N", 0, 20000,
     {10000, 10000, 10000, 10000, 0, 0}},
    {"unknown option letter is the option", 10000, 0, 0, "x", "S", 0, 0, {10000, 10000, 2000, 2000, 0, 8000}},
};

DeclarationState brazilDeclaration(const BrazilCase& c) {
  DeclarationState d;
  typeYear(d, c.receipts, c.expenses);
  d.I4_04 = c.loss;
  d.OPTA = c.opta;
  d.OPTA_ANT = c.optaAnt;
  d.I5_09 = c.line09;
  d.I5_10 = c.line10;
  return d;
}

TEST(ResultBox, BrazilLinesOnLoadAndOnScreen) {
  for (const auto& c : kBrazilCases) {
    SCOPED_TRACE(c.name);
    DeclarationState loaded = brazilDeclaration(c);
    onLoadOrSave(loaded, kBrazil, {}, {});
    EXPECT_NEAR(loaded.I4_01, c.receipts, kTolerance);
    EXPECT_NEAR(loaded.I4_02, c.expenses, kTolerance);
    expectLines(loaded, c.expected);

    // The screens: the monthly table's totals first, then the box.
    DeclarationState shown = brazilDeclaration(c);
    onMonthlyTableChanged(shown);
    onResultBoxInput(shown, kBrazil);
    expectLines(shown, c.expected);
  }
}

TEST(ResultBox, BrazilBoxKeepsLinesOneAndTwoAsTheTotalsLeftThem) {
  DeclarationState d;
  typeYear(d, 100000, 70000);
  onMonthlyTableChanged(d);
  // A monthly value typed after the totals were taken changes nothing
  // until the table reports the change.
  testing::typeMonths(d, {{6, 50000, 0}});
  onResultBoxInput(d, kBrazil);
  EXPECT_NEAR(d.I4_01, 100000, kTolerance);
  EXPECT_NEAR(d.I4_03, 30000, kTolerance);
  onMonthlyTableChanged(d);
  onResultBoxInput(d, kBrazil);
  EXPECT_NEAR(d.I4_03, 80000, kTolerance);
}

TEST(ResultBox, TwentyPercentIsRoundedOnlyWhenShownOrStored) {
  DeclarationState d;
  typeYear(d, 12345.67, 0);
  d.OPTA_ANT = "N";
  onLoadOrSave(d, kBrazil, {}, {});
  EXPECT_NEAR(d.I4_06, 2469.134, 1e-9);
  EXPECT_EQ(trim(moneyText(d.I4_06)), "2.469,13");
  EXPECT_DOUBLE_EQ(storedMoney(d.I4_06), 2469.13);
  EXPECT_DOUBLE_EQ(storedMoney(d.I4_07), 2469.13);
  EXPECT_DOUBLE_EQ(storedMoney(d.I6_10), 9876.54);
  // Stored, the taxable and the non-taxable results still add up to the year's result.
  EXPECT_NEAR(storedMoney(d.I4_07) + storedMoney(d.I6_10), 12345.67, 1e-9);
}

TEST(ResultBox, OptionLetterIsNormalised) {
  struct Case {
    const char* typed;
    const char* kept;
    bool changed;
    bool taken;
  };
  const Case cases[] = {
      {"S", "S", false, true}, {"N", "N", false, false}, {"s", "S", true, true}, {"n", "N", true, false},
      {"x", "S", true, true},  {" ", "S", true, true},   {"", "S", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("OPTA \"") + c.typed + "\"");
    DeclarationState d;
    d.OPTA = c.typed;
    EXPECT_EQ(normaliseOPTA(d), c.changed);
    EXPECT_EQ(d.OPTA, c.kept);
    EXPECT_EQ(optionTaken(d), c.taken);

    DeclarationState e;
    e.OPTA = c.typed;
    e.I4_01 = 10000;
    e.I4_05 = 7000;
    FI4_06(e, kBrazil);
    EXPECT_EQ(e.OPTA, c.kept);
    EXPECT_NEAR(e.I4_06, c.taken ? 2000 : 7000, kTolerance);
  }
}

struct AbroadProperty {
  double receipts, expenses, perDollar;
};

struct AbroadCase {
  const char* name;
  std::vector<AbroadProperty> properties;
  double rate;
  const char* opta;
  double loss;
  double totUs, tot20Us, tot20Rs;
  BoxLines expected;
};

TEST(ResultBox, AbroadInDollarsAndReais) {
  const AbroadCase cases[] = {
      {"one property, option taken", {{50000, 30000, 2.5}}, 2.3362, "S", 0, 8000, 4000, 9344.80,
       {18689.60, 18689.60, 9344.80, 9344.80, 0, 9344.80}},
      {"one property, no option", {{50000, 30000, 2.5}}, 2.3362, "N", 0, 8000, 4000, 9344.80,
       {18689.60, 18689.60, 18689.60, 18689.60, 0, 0}},
      {"option above the result after the loss", {{50000, 30000, 2.5}}, 2.3362, "S", 10000, 8000, 4000,
       9344.80, {18689.60, 8689.60, 9344.80, 8689.60, 0, 10000}},
      {"a property without a rate counts nothing", {{50000, 30000, 0}, {10000, 20000, 2}}, 2.3362, "S", 0,
       -5000, 1000, 2336.20, {-11681, -11681, 2336.20, -11681, 11681, 0}},
      {"two properties", {{50000, 30000, 2.5}, {10000, 20000, 2}}, 2, "S", 0, 3000, 5000, 10000,
       {6000, 6000, 10000, 6000, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PropertyRow> rows;
    for (const auto& p : c.properties) {
      PropertyRow row;
      CALUCRO(row, p.receipts, kColumnReceipts, c.rate);
      CALUCRO(row, p.expenses, kColumnExpenses, c.rate);
      CALUCRO(row, p.perDollar, kColumnPerDollar, c.rate);
      rows.push_back(row);
    }
    DeclarationState d;
    d.OPTA = c.opta;
    d.OPTA_ANT = "N";
    d.I4_04 = c.loss;
    d.I4_02 = 123.45;  // not a line of the activity abroad
    onLoadOrSave(d, activityOf("X", c.rate), rows, {});
    EXPECT_NEAR(d.NTOTUS, c.totUs, kTolerance);
    EXPECT_NEAR(d.NTOT20US, c.tot20Us, kTolerance);
    EXPECT_NEAR(d.NTOT20RS, c.tot20Rs, kTolerance);
    EXPECT_NEAR(d.I4_01, c.totUs, kTolerance) << "line 01 holds the result in US$";
    EXPECT_DOUBLE_EQ(d.I4_02, 123.45);
    expectLines(d, c.expected);
  }
}

TEST(ResultBox, AbroadLineThreeTakesTheRateOfItsMoment) {
  PropertyRow row;
  CALUCRO(row, 50000, kColumnReceipts, 2.0);
  CALUCRO(row, 30000, kColumnExpenses, 2.0);
  CALUCRO(row, 2.5, kColumnPerDollar, 2.0);
  DeclarationState d;
  onPropertiesAbroadChanged(d, {row});
  onResultBoxInput(d, activityOf("X", 3.0));
  EXPECT_NEAR(d.I4_03, 8000 * 3.0, kTolerance);
  EXPECT_NEAR(d.I4_06, 4000 * 2.0, kTolerance) << "the row keeps the rate of its change";
}

// The fields hold 999999999.99 down to -99999999.99. When several lines are beyond them, I4_03 is
// named before I6_10 and I4_01 before both; infinity counts as beyond.
TEST(ResultBox, LinesBeyondTheirFieldsAreNamed) {
  DeclarationState d;
  EXPECT_EQ(lineBeyondItsField(d), "");
  d.I4_01 = 999999999.99;
  d.I4_05 = -99999999.99;
  EXPECT_EQ(lineBeyondItsField(d), "");
  d.I6_10 = 1000000000;
  EXPECT_EQ(lineBeyondItsField(d), "I6_10");
  d.I4_03 = -100000000;
  EXPECT_EQ(lineBeyondItsField(d), "I4_03");
  d.I4_01 = std::numeric_limits<double>::infinity();
  EXPECT_EQ(lineBeyondItsField(d), "I4_01");
}

// storedMoney rounds to the cent away from zero even for 1.005 and -1.005, which a double cannot
// hold exactly, and gives no -0. fitsNumberField counts the sign and the point in the width after
// rounding: 999999999.995 becomes 1000000000.00, which is 13 characters, and NaN never fits.
TEST(MoneyFields, StoredValuesAndFieldWidths) {
  struct Stored {
    double value, stored;
  };
  const Stored stored[] = {{2469.134, 2469.13}, {1.005, 1.01}, {-1.005, -1.01}, {9876.536, 9876.54},
                           {0.004, 0},          {-0.004, 0},   {18689.6, 18689.6}};
  for (const auto& s : stored) {
    EXPECT_DOUBLE_EQ(storedMoney(s.value), s.stored) << s.value;
    EXPECT_FALSE(std::signbit(storedMoney(s.value)) && s.stored == 0) << "no negative zero: " << s.value;
  }

  struct Fit {
    double value;
    int width, decimals;
    bool fits;
  };
  const Fit fits[] = {
      {999999999.99, 12, 2, true},  {999999999.995, 12, 2, false}, {-99999999.99, 12, 2, true},
      {-100000000, 12, 2, false},   {9999.99, 7, 2, true},         {10000, 7, 2, false},
      {-0.001, 7, 2, true},         {std::nan(""), 12, 2, false},  {999999, 6, 0, true},
      {1000000, 6, 0, false},
  };
  for (const auto& f : fits)
    EXPECT_EQ(fitsNumberField(f.value, f.width, f.decimals), f.fits) << f.value << " in " << f.width;
}

}  // namespace
}  // namespace zel::declaration
