#include <gtest/gtest.h>

#include "declaration/help_lines.h"
#include "declaration/monthly_totals.h"
#include "declaration/screen_layouts.h"
#include "declaration/session_hooks.h"
#include "list_fixture.h"
#include "platform/sys/date.h"
#include "screen/help.h"

namespace zel::records {
namespace {

using declaration::declarationState;
using declaration::monthCell;
using key::kDown;
using key::kEnter;
using key::kEsc;

constexpr int kSnap = 0x7ff0;

// The conversion table's cell of `month` (1..12, 13 the totals): column 1
// reais, 2 dollars.
std::string conv(int month, int column) {
  return declarationState().CALC_MENS[static_cast<size_t>(month - 1)][static_cast<size_t>(column)];
}

TEST_F(ListTest, ConversionRebuildsEveryMonthFromTheEditedColumnWithTheCentsCut) {
  struct Case {
    int month;
    bool dollars;  // typed in the dollar column
    const char* typed;
    double other;  // the other column of that month
  };
  const Case cases[] = {
      {2, false, "100", 57.00},    // 100 / 1.7541 = 57.0093
      {1, false, "1", 0.57},       // 1 / 1.745 = 0.57306
      {12, true, "10", 22.61},     // 10 x 2.2616 = 22.616, cut
      {3, false, "169,47", 100.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    declaration::resetDeclarationState();
    // January's reais were typed before: its dollars are rebuilt as well.
    declarationState().CALC_MENS[0][1] = monthCell(c.month == 1 ? 0 : 174.50);
    for (int i = 1; i < c.month; ++i) script({kDown});
    if (c.dollars) script({key::kRight});
    type(c.typed);
    script({kEnter, kEsc});
    EXPECT_EQ(run(7), kEsc);
    EXPECT_EQ(conv(c.month, c.dollars ? 1 : 2), monthCell(c.other));
    if (c.month != 1 && !c.dollars) {
      EXPECT_EQ(conv(1, 2), monthCell(100.00));
    }
    const double reais = declaration::monthValue(conv(13, 1));
    EXPECT_DOUBLE_EQ(declarationState().QCR, reais);
    EXPECT_DOUBLE_EQ(declarationState().QCR1, reais);
    // The conversion table goes back to its box: no screen is left.
    EXPECT_FALSE(shell::shellState().TECLAMUDA);
  }
}

TEST_F(ListTest, ConversionTotalsRowIsNoTargetAndAnUnchangedCellMovesOn) {
  int row = 0;
  console().bindKey(kSnap, [&row](const ReadContext&) { row = listState().PONTVERT; });
  listState().CLIPTEX = Value(5.0);
  listState().clipSet = true;
  // Enter and a paste on the totals row: nothing opens, nothing changes.
  script({key::kCtrlPgDn, kEnter, key::kAltC, kEsc});
  run(7);
  EXPECT_EQ(conv(13, 1), std::string(14, ' '));
  EXPECT_DOUBLE_EQ(declarationState().QCR, 0);

  // Confirmed as it was: the cursor goes on to the next month, nothing is
  // recomputed (the table hands back no total).
  script({kEnter, kEnter, kSnap, kEsc});
  run(7);
  EXPECT_EQ(row, 2);
  EXPECT_DOUBLE_EQ(declarationState().QCR, 0);
  EXPECT_EQ(conv(1, 2), std::string(14, ' '));

  // Changed: the cursor stays on the cell.
  type("50");
  script({kEnter, kSnap, kEsc});
  run(7);
  EXPECT_EQ(row, 1);
  EXPECT_DOUBLE_EQ(declarationState().QCR, 50);
}

TEST_F(ListTest, OnlyAnAmountIsPastedIntoAMonthlyCell) {
  struct Case {
    Value clip;
    const char* cell;  // January's reais afterwards
  };
  const Case cases[] = {
      {Value("1.234,56"), "      1.234,56"},
      {Value(" 12 "), "         12,00"},
      {Value("12 sacas"), "              "},
      {Value("abc"), "              "},
      {Value(*Date::fromYmd(2008, 1, 5)), "              "},
      {Value(7.5), "          7,50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    declaration::resetDeclarationState();
    listState().CLIPTEX = c.clip;
    listState().clipSet = true;
    script({key::kAltC, kEsc});
    run(7);
    EXPECT_EQ(conv(1, 1), c.cell);
    // A pasted amount converts as a typed one.
    EXPECT_EQ(conv(1, 2) == std::string(14, ' '), std::string(c.cell) == std::string(14, ' '));
  }
}

TEST_F(ListTest, CalculatorResultKeepsItsCentsInTheConversionTable) {
  script({key::kAltS});
  type("1234.56");
  script({key::kCtrlEnter, kEsc});
  run(7);
  EXPECT_EQ(conv(1, 1), monthCell(1234.56));
  EXPECT_EQ(conv(1, 2), monthCell(707.48));  // 1234.56 / 1.745 = 707.4842
}

// Screen 2's table with the real recomputation.
class MonthlyTableTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    hooks_ = std::make_unique<declaration::SessionHooks>();
    shell::shellState().TELA = 2;
  }
  void TearDown() override {
    hooks_.reset();
    ListTest::TearDown();
  }
  static std::string month(int m, int col) {
    return declarationState().REND_RURAL[static_cast<size_t>(m - 1)][static_cast<size_t>(col)];
  }

 private:
  std::unique_ptr<declaration::SessionHooks> hooks_;
};

Row entry(const char* type, int month, double value, double property, const char* text) {
  return {{"DT_LC", Value(*Date::fromYmd(2008, month, 10))}, {"VALOR", Value(value)},
          {"NROIMO", Value(property)}, {"TIPOCR", Value(type)}, {"DESCR", Value(text)}};
}

TEST_F(MonthlyTableTest, AltASwitchesToTheCashBookWhoseEntriesEnterSumsByMonth) {
  open(2, "12", {{{"I2_04", Value(50.0)}}});
  open(5, "15",
       {entry("C", 1, 1000, 1, "VENDA DE GADO"), entry("D", 2, 300, 0, "ADUBO"),
        entry("D", 12, 200, 1, "RACAO")});
  declarationState().SO_TOTAL = true;
  std::string cashBook, label;
  console().bindKey(kSnap, [&](const ReadContext&) {
    cashBook = screenText();
    label = console().screen().rowText(3).substr(21, 10);
  });
  // Alt A, then Enter on the expenses: the cash book of expenses only.
  script({key::kAltA, key::kRight, kEnter, kSnap, kEsc, kEsc});
  EXPECT_EQ(run(4), kEsc);
  EXPECT_FALSE(declarationState().SO_TOTAL);
  EXPECT_NE(cashBook.find("ADUBO"), std::string::npos);
  EXPECT_NE(cashBook.find("RACAO"), std::string::npos);
  EXPECT_EQ(cashBook.find("VENDA DE GADO"), std::string::npos);
  // Every month summed again, each entry at the share of its property.
  EXPECT_EQ(month(1, 0), monthCell(500));
  EXPECT_EQ(month(2, 1), monthCell(300));
  EXPECT_EQ(month(12, 1), monthCell(100));
  EXPECT_DOUBLE_EQ(declarationState().I4_01, 500);
  EXPECT_DOUBLE_EQ(declarationState().I4_02, 400);
  // February and December spent more than they took in, and say so.
  EXPECT_EQ(declarationState().MES_NEG[1], '*');
  EXPECT_EQ(declarationState().MES_NEG[11], '*');
  EXPECT_EQ(declarationState().MES_NEG[0], ' ');
  EXPECT_EQ(console().screen().rowText(17)[29], '*');
  EXPECT_NE(console().screen().rowText(23).find("* indica despesa maior que receita"), std::string::npos);
  // Leaving the table leaves screen 2.
  EXPECT_TRUE(shell::shellState().TECLAMUDA);

  // Alt A twice comes back, the label rewritten each time.
  script({key::kAltA, kSnap, key::kAltA, kEsc});
  run(4);
  EXPECT_EQ(label, std::string("Só Totais "_cp));
  EXPECT_EQ(console().screen().rowText(3).substr(21, 10), " L. Caixa ");
  EXPECT_FALSE(declarationState().SO_TOTAL);
}

// The cash book opens over an empty screen (screen 2 closed) and gives
// screen 2, its table and its help line back when it is left, even after
// another screen's list had its own help line up.
TEST_F(MonthlyTableTest, ScreenTwoAndItsHelpLineAreBackAfterTheCashBook) {
  open(2, "12", {{{"I2_04", Value(100.0)}}});
  open(5, "15", {entry("C", 1, 1000, 1, "VENDA DE GADO")});
  open(3, "13", {});
  script({kEsc});
  run(2);  // the assets list: its help line is up
  declarationState().SO_TOTAL = false;
  declaration::MTELA(2);
  std::string during;
  std::vector<std::string> after;
  console().bindKey(kSnap, [&](const ReadContext&) {
    if (during.empty()) {
      during = screenText();
      return;
    }
    for (int r = 0; r < 25; ++r) after.push_back(console().screen().rowText(r));
  });
  script({kEnter, kSnap, kEsc, kSnap, kEsc});
  run(4);
  EXPECT_EQ(during.find("RECEITAS E DESPESAS"), std::string::npos);
  EXPECT_NE(during.find("VENDA DE GADO"), std::string::npos);
  ASSERT_EQ(after.size(), 25u);
  EXPECT_NE(after[2].find("(3) RECEITAS E DESPESAS"), std::string::npos) << after[2];
  EXPECT_NE(after[3].find(" L. Caixa "), std::string::npos) << after[3];
  EXPECT_NE(after[6].find("1.000,00"), std::string::npos) << "January over the screen: " << after[6];
  EXPECT_NE(after[19].find("│ TOTAIS   │"_cp), std::string::npos) << after[19];
  EXPECT_NE(after[24].find(declaration::helpLineText(2)), std::string::npos) << after[24];
}

TEST_F(MonthlyTableTest, TypedTotalsRecomputeTheYearAndTheMarks) {
  declarationState().SO_TOTAL = true;
  type("500");
  script({kEnter});
  // Enter went on to the expenses; December's expenses above its receipts.
  script({key::kCtrlPgDn, key::kRight});
  type("10");
  script({kEnter, kEsc});
  run(4);
  EXPECT_EQ(month(1, 0), monthCell(500));
  EXPECT_EQ(month(12, 1), monthCell(10));
  EXPECT_DOUBLE_EQ(declarationState().I4_01, 500);
  EXPECT_DOUBLE_EQ(declarationState().I4_02, 10);
  EXPECT_EQ(declarationState().MES_NEG[11], '*');
  EXPECT_EQ(console().screen().rowText(17)[29], '*');
}

TEST_F(MonthlyTableTest, F12AsksForTheHelpOfTheListOnDisplay) {
  std::vector<std::string> asked;
  console().bindKey(key::kF12, [&asked](const ReadContext&) { asked.push_back(helpKeyFor("")); });
  console().readContext().variable = "I4_03";  // left over from the screen's form
  script({key::kF12, kEsc});
  run(4);
  open(3, "13", {{{"ITEM", Value(1.0)}, {"I8_0", Value(10.0)}}});
  script({key::kF12, key::kRight, key::kRight, key::kF12, kEsc});
  run(2);
  EXPECT_EQ(asked, (std::vector<std::string>{"TELA02", "ITEM", "CODIGO"}));
}

TEST_F(MonthlyTableTest, ShownOnlyListsAreDrawnAndLeftAtOnce) {
  declarationState().REND_RURAL[0][0] = monthCell(1234.5);
  open(6, "16", {{{"OBSERV", Value("VACINA EM MARCO")}}});
  shell::shellState().SO_MOS = 0;
  const std::pair<int, const char*> cases[] = {{4, "1.234,50"}, {8, "VACINA EM MARCO"}};
  for (const auto& [mode, shown] : cases) {
    SCOPED_TRACE(mode);
    script({kEsc});
    EXPECT_EQ(EDITA(mode), 0);
    EXPECT_EQ(keys->pending(), 1u);  // no key was read
    EXPECT_NE(screenText().find(shown), std::string::npos);
    console().clearKeys();
    while (keys->pending() > 0) (void)console().inkey(0);
  }
}

}  // namespace
}  // namespace zel::records
