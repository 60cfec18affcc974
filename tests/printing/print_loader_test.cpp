/*
 * Tests loadForPrint. It reads one taxpayer's declaration from a data directory given in DOS form
 * and returns a Schedule plus cash entries and notes, or kFailed with a reason in why. The
 * taxpayer is chosen by CPF, and the third argument picks between the declaration in Brazil (" ")
 * and the one abroad ("X"). The StoreDirs fixture supplies the tables, and its dados and trab
 * helpers give paths in its data and work directories.
 */
#include "printing/print_loader.h"

#include <gtest/gtest.h>

#include "declaration/store_fixture.h"
#include "platform/sys/text.h"

namespace zel::printing {
namespace {

using declaration::kCpfA;
using declaration::kCpfB;

class PrintLoader : public declaration::StoreDirs {};

TEST_F(PrintLoader, ReadsOneDeclarationOfTheDirectory) {
  auto got = loadForPrint("C:\\DADOS\\", kCpfA, " ", "ANTONIO");
  ASSERT_EQ(got.outcome, LoadedForPrint::kLoaded) << got.why;
  const Schedule& s = got.declaration.schedule;
  EXPECT_EQ(s.NOMECONTR, "ANTONIO");
  EXPECT_FALSE(s.abroad);
  EXPECT_DOUBLE_EQ(s.receipts[0], 1000);
  EXPECT_DOUBLE_EQ(s.expenses[0], 400);
  EXPECT_DOUBLE_EQ(s.I5_10, 7.5);
  EXPECT_DOUBLE_EQ(s.livestock[0][0], 12);  // I7_1B
  // Only the properties of the declaration in Brazil are loaded. The property abroad belongs to
  // the "X" declaration read in the next test.
  ASSERT_EQ(s.properties.size(), 2u);        // the one abroad is another declaration
  EXPECT_EQ(trim(s.properties[0].I2_01), "FAZENDA A1");
  EXPECT_EQ(trim(s.properties[1].I2_01), "FAZENDA A2");
  EXPECT_DOUBLE_EQ(s.properties[1].I2_04, 50);
  ASSERT_EQ(s.assets.size(), 2u);
  EXPECT_EQ(trim(s.assets[0].I8_1), "TRATOR");
  EXPECT_DOUBLE_EQ(s.assets[1].I8_2, 20000);
  ASSERT_EQ(s.debts.size(), 1u);
  EXPECT_DOUBLE_EQ(s.debts[0].I9_3, 800);
  ASSERT_EQ(got.declaration.cash.size(), 1u);
  EXPECT_EQ(got.declaration.cash[0].DT_LC, *Date::fromYmd(2008, 3, 1));
  EXPECT_EQ(trim(got.declaration.cash[0].TIPOCR), "C");
  ASSERT_EQ(got.declaration.notes.size(), 2u);
  EXPECT_EQ(trim(got.declaration.notes[1]), "SEGUNDA NOTA");

  // A second load in the same run must not carry over the first taxpayer's rows: BENTO has one
  // property, no assets and one note.
  auto b = loadForPrint("C:\\DADOS\\", kCpfB, " ", "BENTO");
  ASSERT_EQ(b.outcome, LoadedForPrint::kLoaded);
  EXPECT_EQ(b.declaration.schedule.properties.size(), 1u);
  EXPECT_TRUE(b.declaration.schedule.assets.empty());
  EXPECT_EQ(b.declaration.notes.size(), 1u);
}

TEST_F(PrintLoader, LeavesTheWorkCopiesAlone) {
  // Known text is written into PRA_101 to PRA_601.DBF in the work directory and compared byte for
  // byte after the load, so loading for print must not write over these files.
  for (int d = 1; d <= 6; ++d)
    std::ofstream(trab("PRA_" + std::to_string(d) + "01.DBF")) << "work copy " << d;
  auto got = loadForPrint("C:\\DADOS\\", kCpfA, "X", "ANTONIO");
  ASSERT_EQ(got.outcome, LoadedForPrint::kLoaded) << got.why;
  EXPECT_TRUE(got.declaration.schedule.abroad);
  EXPECT_EQ(got.declaration.schedule.properties.size(), 1u);
  for (int d = 1; d <= 6; ++d) {
    std::ifstream in(trab("PRA_" + std::to_string(d) + "01.DBF"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "work copy " + std::to_string(d));
  }
}

TEST_F(PrintLoader, ATableThatCannotBeOpenedIsAFailure) {
  // ZEL309.DBF is replaced by text that is not a table. The load must fail, name the table in why,
  // and return no assets at all rather than a partial declaration.
  std::filesystem::remove(dados("ZEL309.DBF"));
  std::ofstream(dados("ZEL309.DBF")) << "not a table";
  auto got = loadForPrint("C:\\DADOS\\", kCpfA, " ", "ANTONIO");
  EXPECT_EQ(got.outcome, LoadedForPrint::kFailed);
  EXPECT_NE(got.why.find("ZEL309"), std::string::npos);
  EXPECT_TRUE(got.declaration.schedule.assets.empty());
}

}  // namespace
}  // namespace zel::printing
