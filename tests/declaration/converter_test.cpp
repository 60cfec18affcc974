// The dollar converter of Alt U and the check of a property's currency
// units per dollar.
#include <gtest/gtest.h>

#include "declaration/dollar_converter.h"
#include "declaration/lists.h"
#include "declaration/screen_fields.h"
#include "declaration/screen_layouts.h"
#include "platform/ui/mask.h"
#include "screen_fixture.h"

namespace zel::declaration {
namespace {

using namespace zel::key;

// Each test starts from ScreenTest's setup, then calls openOn(3).
class ConverterTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    openOn(3);
  }
  // A row of the converter as a copy of the screen showed it.
  static std::string converterRow(const std::string& screen, int rowOffset, int colOffset,
                                  int len) {
    // The converter's frame is placed from entry 8 of ALJA and ACJA; a snapped screen row takes 81
    // characters, so a cell sits at row * 81 + col.
    const int row = shell::shellState().ALJA[8] + rowOffset;
    const int col = shell::shellState().ACJA[8] + colOffset;
    return screen.substr(static_cast<size_t>(row * 81 + col), static_cast<size_t>(len));
  }
};

// Alt U opens the converter on I4_04 = 100: 100 / 1.745 = 57.31 dollars for month 1; typed back,
// 57.31 × 1.745 = 100.006 shows as 100,01.
TEST_F(ConverterTest, ReaisAndDollarsAtTheRateOfTheMonth) {
  DeclarationState& d = declarationState();
  d.OPTA_ANT = "N";  // line 04 can be entered
  d.I4_04 = 100;
  // kSnap copies the screen into snaps at that point of the key script.
  script({kAltU, kSnap, kDown});
  type("57,31");
  script({kEnter, kSnap, kEsc, kEsc});
  readScreenForm(3);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(converterRow(snaps[0], 1, 0, 7), "│ R$   "_cp);
  EXPECT_EQ(converterRow(snaps[0], 1, 7, 14), "        100,00");
  EXPECT_EQ(converterRow(snaps[0], 2, 7, 14), "         57,31") << "100 / 1.745";
  EXPECT_EQ(converterRow(snaps[0], 3, 5, 2), " 1");
  EXPECT_EQ(converterRow(snaps[0], 3, 9, 9), std::string(9, ' '))
      << "on screen 3 the month's name is not written";
  EXPECT_EQ(converterRow(snaps[1], 1, 7, 14), "        100,01") << "57.31 x 1.745";
  EXPECT_NEAR(d.I4_04, 57.31 * 1.745, 1e-9) << "Esc hands the reais back to the field";
  EXPECT_EQ(moments(), std::vector<Moment>{Moment::kResultBox});
  EXPECT_TRUE(console().isBound(kAltU)) << "Alt U works again afterwards";
  EXPECT_EQ(text(shell::shellState().ALJA[8], shell::shellState().ACJA[8], 1), " ")
      << "the converter is closed";
}

TEST_F(ConverterTest, TheMonthMustBeOneToTwelve) {
  declarationState().OPTA_ANT = "N";
  declarationState().I4_04 = 100;
  // Two Downs reach the month; 13 is refused and 02 taken, so February's rate applies: 100 /
  // 1.7541 = 57.009, shown as 57,01.
  script({kAltU, kDown, kDown});
  type("13");
  type("02");
  script({kSnap, kEsc, kEsc});
  readScreenForm(3);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(converterRow(snaps[0], 2, 7, 14), "         57,01") << "100 / 1.7541";
  EXPECT_EQ(converterRow(snaps[0], 3, 5, 2), " 2");

  struct Case {
    int month;
    bool accepted;
  };
  // ATUAVAL accepts months 1 to 12 only.
  for (const Case& c :
       {Case{0, false}, Case{13, false}, Case{-1, false}, Case{1, true}, Case{12, true}})
    EXPECT_EQ(ATUAVAL(0, 100, c.month), c.accepted) << c.month;
}

TEST_F(ConverterTest, OffScreenThreeTheMonthIsNamedAndMonthZeroIsJanuary) {
  shell::shellState().TELA = 2;
  console().gotoRC(10, 40);
  MTELA2(8);
  script({kSnap, kEsc});
  // Month 0 is shown as month 1, Janeiro, and 250 / 1.745 = 143.27; Esc returns the 250 given.
  EXPECT_EQ(MUDATEL13(0, 250), 250) << "Esc at once hands back the value given";
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(converterRow(snaps[0], 3, 5, 2), " 1");
  EXPECT_EQ(converterRow(snaps[0], 3, 9, 9), "Janeiro  ");
  EXPECT_EQ(converterRow(snaps[0], 2, 7, 14), "        143,27") << "250 / 1.745";
}

TEST_F(ConverterTest, KeysThatLeaveTheScreenWaitWhileTheConverterIsOpen) {
  declarationState().OPTA_ANT = "N";
  script({kAltU, kF4, kTab, kShiftTab, kAltI, kEsc, kEsc});
  readScreenForm(3);
  EXPECT_EQ(shell::shellState().TELA, 3);
  EXPECT_FALSE(shell::shellState().TECLAMUDA);
  EXPECT_TRUE(console().isBound(kTab)) << "bound again when the converter closed";
  EXPECT_TRUE(console().isBound(kF4));
}

TEST_F(ConverterTest, EachUseStartsFromZero) {
  DeclarationState& d = declarationState();
  d.QCR = 999;  // what a conversion before left
  d.I5_09 = 1000;
  // Enter moves to I5_09, and Alt U there opens the monthly table, which only reports that the
  // list is not available.
  script({kEnter, kAltU, kSnap, kEnter, kEsc, kEsc});
  readScreenForm(3);
  EXPECT_EQ(d.I5_09, 1000) << "the table changed nothing: the field keeps its value";
  EXPECT_FALSE(shell::shellState().TECLAMUDA) << "leaving the table does not leave the screen";
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(shows(snaps[0], "A lista de conversäo mensal do dólar ainda näo está disponível"_cp));
}

TEST_F(ConverterTest, OnlyTheMoneyFieldsOfScreenThreeAreConverted) {
  struct Case {
    int screen;
    std::vector<int> keysToField;
  };
  const Case cases[] = {
      {1, {}},        // the name
      {1, {kEnter}},  // the status code
      {3, {}},        // the option letter
      {4, {}},        // a livestock count
  };
  for (const Case& c : cases) {
    recomputed.clear();
    // NTA is set to 1 before each case and must still be 1 afterwards, with nothing recomputed.
    shell::shellState().NTA = 1;
    for (int k : c.keysToField) keys->push(k);
    script({kAltU, kEsc});
    readScreenForm(c.screen);
    EXPECT_EQ(shell::shellState().NTA, 1) << "no converter on screen " << c.screen;
    EXPECT_TRUE(console().isBound(kAltU));
    EXPECT_TRUE(recomputed.empty());
  }
}

TEST_F(ConverterTest, AListsValueGoesThroughTheMonthlyTable) {
  script({kSnap, kEnter, kEsc});
  // While the list is not available, the value comes back as given.
  EXPECT_EQ(convertThroughTable(250), 250);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(shows(snaps[0], "A lista de conversäo mensal do dólar ainda näo está disponível"_cp));
  EXPECT_EQ(text(5, 10, 1), " ") << "the table's frame is closed";
}

TEST(DollarUnits, APropertyTakesAtMostItsFieldsWidth) {
  // A headless console is swapped in for this test and put back at the end.
  auto old = setConsole(std::make_unique<Console>(std::make_unique<HeadlessBackend>()));
  console().setSilent(true);
  struct Case {
    double units;
    bool accepted;
  };
  // Up to 9999.99 is accepted; 10000 and above, and 9999.995 just below it, are refused.
  for (const Case& c : {Case{0, true}, Case{2.5, true}, Case{9999.99, true}, Case{10000, false},
                        Case{9999.995, false}, Case{123456.78, false}})
    EXPECT_EQ(acceptDollarUnits(c.units), c.accepted) << c.units;
  setConsole(std::move(old));
}

}  // namespace
}  // namespace zel::declaration
