// Loading and saving a declaration: what the working values and the work
// copies get, and what the stored tables hold afterwards.
#include <gtest/gtest.h>

#include "declaration/save_journal.h"
#include "declaration/work_copies.h"
#include "platform/console/console.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "store_fixture.h"

namespace zel::declaration {
namespace {

using Load = StoreDirs;

TEST_F(Load, BringsTheDeclarationIntoTheWorkingValuesAndTheWorkCopies) {
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  const DeclarationState& d = declarationState();
  EXPECT_TRUE(d.open);
  EXPECT_EQ(rtrim(d.NOMECONTR), "ANTONIO");
  EXPECT_EQ(d.ESTATUS, 4);
  EXPECT_EQ(trim(d.REND_RURAL[0][0]), "1.000,00");
  EXPECT_EQ(trim(d.REND_RURAL[0][1]), "400,00");
  EXPECT_DOUBLE_EQ(d.I5_10, 7.5);
  EXPECT_DOUBLE_EQ(d.I7[0][1], 12);  // I7_1B
  EXPECT_EQ(d.OPTA, "N");
  EXPECT_DOUBLE_EQ(d.TEM_USO, 600);
  EXPECT_DOUBLE_EQ(d.TRIB_EX, 111);  // the other activity, from the register
  EXPECT_DOUBLE_EQ(d.I4_01, 1000);   // recomputed from the monthly table
  // Only this declaration's rows, in every work copy.
  const std::array<uint32_t, 6> expected = {1, 2, 2, 1, 1, 2};
  for (int digit = 1; digit <= 6; ++digit) {
    SCOPED_TRACE(digit);
    EXPECT_EQ(workCopyRows(digit).records.size(), expected[static_cast<size_t>(digit - 1)]);
  }
  EXPECT_EQ(data::currentArea(), "9");
}

TEST_F(Load, OfAnActivityWithoutADeclarationTakesTheRegisterAndStartsBlank) {
  ASSERT_EQ(load(kCpfB, "X"), StoreOutcome::kDone);
  const DeclarationState& d = declarationState();
  EXPECT_EQ(rtrim(d.NOMECONTR), "BENTO");
  EXPECT_EQ(d.ESTATUS, 3);
  EXPECT_DOUBLE_EQ(d.I5_10, 0);
  EXPECT_DOUBLE_EQ(d.I4_04, 0);
  EXPECT_EQ(d.OPTA, "S");
  EXPECT_EQ(d.OPTA_ANT, "S");
  EXPECT_TRUE(trim(d.REND_RURAL[0][0]).empty());
  for (int digit = 1; digit <= 6; ++digit) EXPECT_TRUE(workCopyRows(digit).records.empty()) << digit;
}

TEST_F(Load, OfANewTaxpayerClearsTheValuesButKeepsTheStatus) {
  declarationState().ESTATUS = 5;
  declarationState().NOMECONTR = "ANTERIOR";
  declarationState().TRIB_BR = 10;
  ASSERT_EQ(load(kCpfNew, " ", false), StoreOutcome::kDone);
  const DeclarationState& d = declarationState();
  EXPECT_EQ(d.ESTATUS, 5);
  EXPECT_EQ(d.NOMECONTR, std::string(47, ' '));
  EXPECT_DOUBLE_EQ(d.TRIB_BR, 0);
  EXPECT_EQ(d.CPF, kCpfNew);
}

using Save = StoreDirs;

TEST_F(Save, ReplacesExactlyThisDeclarationsRows) {
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  declarationState().I5_10 = 123.45;
  declarationState().REND_RURAL[1][0] = "2.000,00";
  appendTo(copy(2), {{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"I2_01", Value("FAZENDA A3")}});
  ASSERT_TRUE(copy(6).goTo(1).ok());
  ASSERT_TRUE(copy(6).markDeleted().ok());
  appendTo(copy(4), {{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"I9_0", Value(2.0)},
                     {"I9_3", Value(100.0)}, {"I9_4", Value(50.0)}});
  const auto otherRows = declarationRows("ZEL209.DBF", kCpfA, "X");

  ASSERT_EQ(SALVATUDO(true), StoreOutcome::kDone);
  EXPECT_FALSE(declarationState().open);
  EXPECT_EQ(data::areaTable("12"), nullptr) << "the work copies stay closed";

  auto summary = declarationRows("ZEL109.DBF", kCpfA, " ");
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0]["I5_10"], "123.45");
  EXPECT_EQ(summary[0]["I3_02OR"], "2000.00");
  EXPECT_EQ(summary[0]["I4_01"], "3000.00");
  auto properties = declarationRows("ZEL209.DBF", kCpfA, " ");
  ASSERT_EQ(properties.size(), 3u);
  EXPECT_EQ(properties[2]["I2_01"], "FAZENDA A3");
  auto notes = declarationRows("ZEL609.DBF", kCpfA, " ");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["OBSERV"], "SEGUNDA NOTA");
  EXPECT_EQ(declarationRows("ZEL409.DBF", kCpfA, " ").size(), 2u);
  // The other activity and the other taxpayer are as they were.
  EXPECT_EQ(declarationRows("ZEL209.DBF", kCpfA, "X"), otherRows);
  EXPECT_EQ(declarationRows("ZEL609.DBF", kCpfB, " ").size(), 1u);
  EXPECT_EQ(declarationRows("ZEL109.DBF", kCpfA, "X").size(), 1u);

  // The register: this activity's summary, the other's kept, the selection
  // mark untouched.
  auto reg = stored("ZEL909.DBF");
  ASSERT_EQ(reg.size(), 2u);
  auto& a = reg[1];
  EXPECT_EQ(a["CPF"], kCpfA);
  EXPECT_EQ(a["DIVAD_BR"], "900.00");
  EXPECT_EQ(a["DIVPG_BR"], "250.00");
  EXPECT_EQ(a["TRIB_EX"], "111.00");
  EXPECT_EQ(a["PREJU_EX"], "22.00");
  EXPECT_EQ(a["I5_09"], "0.00");
  EXPECT_EQ(a["IMPRE"], "S");
  EXPECT_FALSE(there(trab("PRA_J01.JNL")));
}

// Figures summed from the cash book: an entry booked without a visit to
// the monthly table (a sale from the assets list) still reaches the totals.
TEST_F(Save, FiguresFromTheCashBookFollowItWithoutAVisitToTheMonthlyTable) {
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  declarationState().SO_TOTAL = false;
  appendTo(copy(5), {{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")},
                     {"DT_LC", Value(*Date::fromYmd(2008, 7, 15))}, {"DESCR", Value("VENDA A PRAZO")},
                     {"VALOR", Value(8000.0)}, {"TIPOCR", Value("C")}});
  ASSERT_EQ(SALVATUDO(true), StoreOutcome::kDone);
  auto summary = declarationRows("ZEL109.DBF", kCpfA, " ");
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0]["I3_07OR"], "8000.00");
  EXPECT_EQ(summary[0]["I3_03OR"], "300.00");
  EXPECT_EQ(summary[0]["I3_01OR"], "0.00") << "the typed figure gives way to the cash book's";
  EXPECT_EQ(summary[0]["I4_01"], "8300.00");
  EXPECT_EQ(summary[0]["SO_TOTAL"], "F");
}

TEST_F(Save, OfANewTaxpayerAppendsItsRegisterRow) {
  ASSERT_EQ(load(kCpfNew, " ", false), StoreOutcome::kDone);
  declarationState().NOMECONTR = "NOVO CONTRIBUINTE";
  declarationState().I5_10 = 5;
  appendTo(copy(6), {{"OBSERV", Value("NOTA NOVA")}});
  ASSERT_EQ(SALVATUDO(true), StoreOutcome::kDone);
  auto reg = stored("ZEL909.DBF");
  ASSERT_EQ(reg.size(), 3u);
  EXPECT_EQ(reg[2]["CPF"], kCpfNew);
  EXPECT_EQ(reg[2]["NOMECONTR"], "NOVO CONTRIBUINTE");
  EXPECT_EQ(reg[2]["ESTATUS"], "2");
  EXPECT_EQ(declarationRows("ZEL109.DBF", kCpfNew, " ").size(), 1u);
  auto notes = declarationRows("ZEL609.DBF", kCpfNew, " ");
  ASSERT_EQ(notes.size(), 1u) << "a row added without owner is stored as this declaration's";

  // A second save finds the row instead of appending another.
  ASSERT_EQ(load(kCpfNew, " "), StoreOutcome::kDone);
  ASSERT_EQ(SALVATUDO(true), StoreOutcome::kDone);
  EXPECT_EQ(stored("ZEL909.DBF").size(), 3u);
}

TEST_F(Save, FindsTheRegisterRowWhileTheNameOrderControls) {
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  db::Table* reg = data::areaTable("9");
  ASSERT_TRUE(reg->setOrder(2).ok());
  ASSERT_EQ(SALVATUDO(true), StoreOutcome::kDone);
  EXPECT_EQ(stored("ZEL909.DBF").size(), 2u);
  EXPECT_EQ(reg->order(), 2) << "the order is given back";
  ASSERT_TRUE(reg->setOrder(2).ok());
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  EXPECT_EQ(rtrim(declarationState().NOMECONTR), "ANTONIO");
}

TEST_F(Save, IntermediateKeepsTheWorkCopiesOpenOnTheirRows) {
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  ASSERT_TRUE(copy(3).goTo(2).ok());
  data::selectArea("13");
  declarationState().I5_10 = 1;
  SAL_DEC();
  EXPECT_TRUE(declarationState().open);
  EXPECT_EQ(data::currentArea(), "13");
  EXPECT_EQ(copy(3).recno(), 2u);
  EXPECT_EQ(declarationRows("ZEL109.DBF", kCpfA, " ")[0]["I5_10"], "1.00");
  // And saving again replaces, never adds.
  appendTo(copy(2), {{"I2_01", Value("NOVA")}});
  SAL_DEC();
  EXPECT_EQ(declarationRows("ZEL209.DBF", kCpfA, " ").size(), 3u);
  EXPECT_EQ(declarationRows("ZEL109.DBF", kCpfA, " ").size(), 1u);
}

TEST_F(Save, IgnoringTheChangesLeavesTheStoredTablesAndNoTimedSave) {
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  const Snapshot before = snapshot();
  declarationState().I5_10 = 99;
  appendTo(copy(2), {{"I2_01", Value("NAO SALVA")}});
  closeWithoutSaving();
  EXPECT_FALSE(declarationState().open);
  manual->advanceMs(60LL * 60 * 1000);
  EXPECT_FALSE(timedSaveDue());
  SAL_DEC();
  EXPECT_EQ(snapshot(), before);
}

// The progress bar as the terminal receives it: every step of a load or a
// save is shown as it is taken, not only once the work is over.
class Progress : public StoreDirs {
 protected:
  void SetUp() override {
    StoreDirs::SetUp();
    auto backend = std::make_unique<HeadlessBackend>();
    backend->onPresent = [this](const Screen& s) { presented.push_back({s.rowText(19), s.rowText(20)}); };
    oldConsole = setConsole(std::make_unique<Console>(std::move(backend)));
  }
  void TearDown() override {
    setConsole(std::move(oldConsole));
    StoreDirs::TearDown();
  }

  // The bar lengths presented on row 20 from `col`, each change once.
  std::vector<size_t> bars(size_t col) const {
    std::vector<size_t> out;
    for (const auto& [row19, row20] : presented) {
      size_t n = 0;
      while (col + n < row20.size() && row20[col + n] == '\xB0') ++n;
      if (n > 0 && (out.empty() || out.back() != n)) out.push_back(n);
    }
    return out;
  }
  static std::vector<size_t> steps(size_t first, size_t each, size_t last) {
    std::vector<size_t> v;
    for (size_t n = first; n <= last; n += each) v.push_back(n);
    return v;
  }
  bool presentedAnywhere(int row, size_t col, const std::string& text) const {
    for (const auto& rows : presented)
      if ((row == 19 ? rows.first : rows.second).compare(col, text.size(), text) == 0) return true;
    return false;
  }

  // Rows 19 and 20 blank on the terminal, nothing presented yet.
  void freshRows() {
    for (int row : {19, 20}) console().say(row, 0, std::string(80, ' '));
    console().flush();
    presented.clear();
  }

  std::vector<std::pair<std::string, std::string>> presented;
  std::unique_ptr<Console> oldConsole;
};

TEST_F(Progress, ALoadGrowsTheBarInTheTaxpayerBox) {
  struct Case {
    std::string cpf;
    bool found;
    std::vector<size_t> bars;  // at row 20, column 29
  };
  // The register row read: 8; each of the six work copies opened: 6.
  const Case cases[] = {{kCpfA, true, steps(8, 6, 44)}, {kCpfNew, false, steps(6, 6, 36)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpf);
    freshRows();
    ASSERT_EQ(load(c.cpf, " ", c.found), StoreOutcome::kDone);
    EXPECT_EQ(bars(29), c.bars);
    // The bar starts on the text's last cell.
    EXPECT_EQ(presentedAnywhere(20, 5, "Reprocessando os dados..\xB0"), c.found);
    EXPECT_EQ(declarationState().TAM_CALC, std::string(c.bars.back(), '\xB0'));
    closeWithoutSaving();
  }
}

TEST_F(Progress, ASaveGrowsTheBarInTheTaxpayerBoxOrInItsOwnBox) {
  const std::string saving = std::string("Salvando as informaçöes"_cp);
  for (bool final : {true, false}) {
    SCOPED_TRACE(final ? "closing save" : "intermediate save");
    ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
    freshRows();
    ASSERT_EQ(SALVATUDO(final), StoreOutcome::kDone);
    // Six tables and the register row: 5 each.
    EXPECT_EQ(bars(final ? 29 : 35), steps(5, 5, 35));
    if (final) {
      EXPECT_TRUE(presentedAnywhere(20, 5, saving));
    } else {
      // The box's first line, then its second line where the bar grows;
      // closed when the save is over.
      EXPECT_TRUE(presentedAnywhere(19, 35, saving));
      EXPECT_EQ(console().screen().rowText(19).find(saving), std::string::npos);
      EXPECT_EQ(console().screen().rowText(20).find('\xB0'), std::string::npos);
      closeWithoutSaving();
    }
  }
}

}  // namespace
}  // namespace zel::declaration
