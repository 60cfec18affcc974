/*
 * Checks CALUCRO, which stores a typed value in one column of a property row and recomputes the
 * row's three results, and SOMAREC, which totals those results into the declaration. The expected
 * results follow three rules. RESUS is receipts minus expenses, over the per-dollar value. OPC20US
 * is 20 % of receipts, over that same value. OPC20RS is that 20 % in reais at the given rate. A
 * change that the row cannot hold leaves the row as it was.
 */
#include "declaration/properties_abroad.h"

#include <gtest/gtest.h>

namespace zel::declaration {
namespace {

constexpr double kRate = 2.3362;

// Traced: 50000 and 30000 at 2.5 per dollar give (50000 - 30000) / 2.5 = 8000, 50000 x 0.2 / 2.5 =
// 4000 and 4000 x 2.3362 = 9344.80. The 20 % depends only on receipts, so raising expenses to
// 70000 moves only RESUS, to -4000. A per-dollar value of 0 clears all three results instead of
// dividing.
TEST(PropertiesAbroad, EachTypedValueRecomputesTheRow) {
  struct Step {
    int column;
    double value;
    double resus, opc20us, opc20rs;
  };
  // Typed in list order: without a rate yet every result is 0.
  const Step steps[] = {
      {kColumnReceipts, 50000, 0, 0, 0},
      {kColumnExpenses, 30000, 0, 0, 0},
      {kColumnPerDollar, 2.5, 8000, 4000, 9344.80},
      {kColumnReceipts, 60000, 12000, 4800, 11213.76},
      {kColumnExpenses, 70000, -4000, 4800, 11213.76},
      {kColumnPerDollar, 0, 0, 0, 0},
  };
  PropertyRow row;
  row.I2_04 = 40;
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "column " << s.column << " := " << s.value);
    EXPECT_EQ(CALUCRO(row, s.value, s.column, kRate), PropertyChange::kRecomputed);
    EXPECT_DOUBLE_EQ(row.RESUS, s.resus);
    EXPECT_DOUBLE_EQ(row.OPC20US, s.opc20us);
    EXPECT_DOUBLE_EQ(row.OPC20RS, s.opc20rs);
  }
  EXPECT_DOUBLE_EQ(row.RECEXT, 60000);
  EXPECT_DOUBLE_EQ(row.DESEXT, 70000);
  EXPECT_DOUBLE_EQ(row.VALUSE, 0);
  EXPECT_DOUBLE_EQ(row.I2_04, 40);
}

TEST(PropertiesAbroad, ResultsAreStoredToTheCentFromFullPrecision) {
  PropertyRow row;
  row.RECEXT = 100;
  ASSERT_EQ(CALUCRO(row, 3, kColumnPerDollar, kRate), PropertyChange::kRecomputed);
  EXPECT_DOUBLE_EQ(row.RESUS, 33.33);
  EXPECT_DOUBLE_EQ(row.OPC20US, 6.67);
  // 100 / 3 x 0.2 x 2.3362 = 15.5747, not 6.67 x 2.3362 = 15.5825.
  EXPECT_DOUBLE_EQ(row.OPC20RS, 15.57);
}

TEST(PropertiesAbroad, ChangesTheRowCannotHoldChangeNothing) {
  struct Case {
    const char* name;
    int column;
    double value;
    PropertyChange outcome;
  };
  // Each case starts from 899999000 over 2 per dollar. At 0.01 per dollar the result would be
  // 899999000 / 0.01, beyond what the result fields hold, so that rate is refused even though the
  // rate field could hold it.
  const Case cases[] = {
      {"rate at the field's limit", kColumnPerDollar, 9999.99, PropertyChange::kRecomputed},
      {"rate beyond its field", kColumnPerDollar, 10000, PropertyChange::kValueTooLarge},
      {"receipts beyond their field", kColumnReceipts, 1e12, PropertyChange::kValueTooLarge},
      {"a tiny rate makes the result too large", kColumnPerDollar, 0.01, PropertyChange::kResultTooLarge},
      {"not a column of the computation", 7, 0.01, PropertyChange::kOtherColumn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PropertyRow row;
    row.RECEXT = 900000000;
    row.DESEXT = 1000;
    row.VALUSE = 2;
    ASSERT_EQ(CALUCRO(row, 2, kColumnPerDollar, kRate), PropertyChange::kRecomputed);
    // The copy is taken after the setup, so that a refused change can be compared field by field
    // with the row it left alone.
    const PropertyRow before = row;
    EXPECT_EQ(CALUCRO(row, c.value, c.column, kRate), c.outcome);
    if (c.outcome == PropertyChange::kRecomputed) {
      EXPECT_DOUBLE_EQ(row.VALUSE, c.value);
      continue;
    }
    EXPECT_DOUBLE_EQ(row.RECEXT, before.RECEXT);
    EXPECT_DOUBLE_EQ(row.VALUSE, before.VALUSE);
    EXPECT_DOUBLE_EQ(row.RESUS, before.RESUS);
    EXPECT_DOUBLE_EQ(row.OPC20RS, before.OPC20RS);
  }
}

TEST(PropertiesAbroad, TotalsOverTheList) {
  PropertyRow a, b;
  a.RESUS = 8000, a.OPC20US = 4000, a.OPC20RS = 9344.80;
  b.RESUS = -5000.5, b.OPC20US = 1000.25, b.OPC20RS = 2336.78;
  DeclarationState d;
  SOMAREC(d, {a, b});
  EXPECT_DOUBLE_EQ(d.NTOTUS, 2999.5);
  EXPECT_DOUBLE_EQ(d.NTOT20US, 5000.25);
  EXPECT_NEAR(d.NTOT20RS, 11681.58, 1e-9);
  // Each call replaces the totals rather than adding to them, so the empty list brings them back
  // to 0.
  SOMAREC(d, {});
  EXPECT_EQ(d.NTOTUS, 0);
  EXPECT_EQ(d.NTOT20US, 0);
  EXPECT_EQ(d.NTOT20RS, 0);
}

}  // namespace
}  // namespace zel::declaration
