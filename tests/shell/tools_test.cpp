// The help box, the calculator from a declaration screen and the colour
// dialog, on a program directory made from the delivered data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "declaration/declaration_state.h"
#include "declaration/screen_entry.h"
#include "declaration/screen_fields.h"
#include "declaration/screen_hooks.h"
#include "platform/sys/cp850.h"
#include "platform/widgets/text_viewer.h"
#include "records/list_modes.h"
#include "screen/calculator.h"
#include "screen/help.h"
#include "screen/modcor.h"
#include "shell/comum.h"
#include "shell/shell_fixture.h"

namespace zel::shell {
namespace {

class Tools : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    useDataDirectory();
    data::dataState().NUSU = "00";
    resetHelpState();
    declaration::resetScreenHooks();
    declaration::resetDeclarationState();
    calculatorState() = CalculatorState{};
    installToolHooks();
  }
  void TearDown() override {
    declaration::resetScreenHooks();
    declaration::resetDeclarationState();
    resetHelpState();
    ShellTest::TearDown();
  }
  void paper() { console().screen().fill(0, 0, 24, 79, '.', 0x07); }
  static std::string row(const std::string& screen, int r) {
    size_t at = 0;
    for (int i = 0; i < r; ++i) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  }
};

// Every key a form or a list can ask help for has a text of its own.
TEST_F(Tools, EveryFieldAndColumnHasAText) {
  std::vector<std::string> names = {"GERAL", "FUNCOES"};
  for (int t = 1; t <= 7; ++t) names.push_back("TELA0" + std::to_string(t));
  for (const auto& f : declaration::screenFields()) names.push_back(f.name);
  for (const char* converter : {"QCR1", "QUS", "QMES"}) names.push_back(converter);
  for (int mode : {1, 2, 3, 5, 8, 13, 14, 15, 16, 17, 19, 21, 33})
    for (bool abroad : {false, true})
      for (const auto& c : records::listMode(mode, {abroad}).columns) names.push_back(c.field);
  for (const std::string& k : names) {
    auto text = helpText(k);
    ASSERT_TRUE(text.has_value()) << k;
    EXPECT_GT(text->size(), 30u) << k;
  }
  EXPECT_FALSE(helpText("NENHUM").has_value());
}

TEST_F(Tools, KeyOfARequest) {
  shellState().TELA = 2;
  EXPECT_EQ(helpKeyFor("M->i4_04"), "I4_04");
  EXPECT_EQ(helpKeyFor(""), "");
  {
    // The list's column wins over the name of the cell being edited.
    HelpListScope list({HelpList::Kind::kRecords, "I8_2"});
    EXPECT_EQ(helpKeyFor("mGetVar"), "I8_2");
    EXPECT_EQ(helpKeyFor("CODIGO"), "CODIGO");
    list.setColumnField("i8_1");
    EXPECT_EQ(helpKeyFor(""), "I8_1");
    // A monthly table opened from inside has no field: the screen's text.
    HelpListScope monthly({HelpList::Kind::kMonthly, ""});
    EXPECT_EQ(helpKeyFor("MGETVAR"), "TELA02");
  }
  EXPECT_EQ(helpKeyFor("MGETVAR"), "");
}

// The box is as tall as the text, carries its title and hint in the frame,
// ignores F12, and gives the screen back on Esc.
TEST_F(Tools, BoxShowsTheTextAndClosesOnEsc) {
  paper();
  console().bindKey(key::kF12, [](const ReadContext&) { MOS_HELP(); });
  // Bound keys do not run inside the box: the frames as shown tell.
  std::vector<std::string> frames;
  keys->onPresent = [&](const Screen&) { frames.push_back(screenText()); };
  script({key::kF12, key::kEsc});
  TXT_HELP("tela04");
  keys->onPresent = nullptr;
  ASSERT_FALSE(frames.empty());
  const std::string box = frames[0];
  // F12 inside help does nothing: one Esc closed the one box.
  EXPECT_EQ(keys->escapesAfterEnd, 0);
  for (size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_EQ(frames[i], box);
  const int rows = helpBoxRows(*helpText("TELA04"));
  EXPECT_LT(rows, 13);  // a short text: the box is no taller
  EXPECT_NE(row(box, 1).find("H E L P"), std::string::npos) << row(box, 1);
  EXPECT_EQ(row(box, 1).substr(0, 1), "\xDA");
  EXPECT_NE(row(box, rows + 2).find("<ALT P>  Imprime este HELP"), std::string::npos);
  EXPECT_NE(row(box, 2).find("Tela 4 - Movimenta"), std::string::npos) << row(box, 2);
  EXPECT_EQ(row(box, rows + 3), std::string(80, '.'));
  for (int r = 0; r < 24; ++r) EXPECT_EQ(console().screen().rowText(r), std::string(80, '.')) << r;
}

TEST_F(Tools, LongTextsScrollAndSoftBreaksReadAsBlanks) {
  std::string words;
  for (int i = 0; i < 120; ++i) words += "palavra" + std::to_string(i) + "\x8D\n";
  EXPECT_EQ(helpBoxRows(words), 13);
  EXPECT_EQ(helpBoxRows(""), 13);
  EXPECT_EQ(helpBoxRows("um\x8D\ndois"), 1);
  EXPECT_EQ(wrapText("um\x8D\ndois", kHelpWrapWidth).front(), "um dois");
}

TEST_F(Tools, NoKeyTellsAndMissingFilesDoNothing) {
  paper();
  script({kSnap, key::kEnter});
  TXT_HELP("");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].find(" Help näo encontrado..."_cp), std::string::npos);

  snaps.clear();
  std::filesystem::remove(prog("HELPATXT.DBT"));
  script({kSnap, key::kEsc});
  TXT_HELP("GERAL");
  EXPECT_TRUE(snaps.empty());  // nothing opened: the keys are still there
  EXPECT_EQ(keys->pending(), 2u);
}

// F12 on screen 1 opens the text of the field being read.
TEST_F(Tools, F12OnScreenOneShowsTheFieldsText) {
  ShellState& st = shellState();
  st.TELA = 1;
  declaration::declarationState().TELANT = 0;
  console().bindKey(key::kF12, [](const ReadContext&) { declaration::screenHooks().help(3); });
  declaration::drawIfChanged();
  bool shown = false;
  keys->onPresent = [&](const Screen&) {
    shown = shown || screenText().find("Nome completo do declarante") != std::string::npos;
  };
  script({key::kF12, key::kEsc, key::kEsc, key::kEsc, key::kEsc});
  declaration::GTELA(1);
  keys->onPresent = nullptr;
  EXPECT_TRUE(shown);
}

// Alt S on screen 3: the calculator's result goes into line 09.
TEST_F(Tools, CalculatorResultGoesIntoAMoneyFieldOfScreenThree) {
  shellState().TELA = 3;
  declaration::declarationState().TELANT = 0;
  console().bindKey(key::kAltS, [](const ReadContext&) { declaration::screenHooks().calculator(); });
  declaration::drawIfChanged();
  script({key::kEnter, key::kAltS, '2', '5', '0', '*', '4', key::kCtrlEnter, key::kEnter,
          key::kEsc});
  declaration::GTELA(3);
  EXPECT_DOUBLE_EQ(declaration::declarationState().I5_09, 1000);
}

// White on red for the chosen item: attribute, string and COR_FERID are
// stored in this terminal's row; another terminal's row stays as it was.
TEST_F(Tools, ColourChosenIsStoredForThisTerminalOnly) {
  data::dataState().NUSU = "03";
  CRIACOR();
  data::dataState().NUSU = "05";
  CRIACOR();
  // Item Escolhido, one cell left and back to column 15 of row 4.
  script({'I', key::kLeft, key::kRight, key::kEnter, key::kEsc});
  colourDialog();
  ScreenState& sc = screenState();
  EXPECT_EQ(sc.COR_ESCOL, 79);
  EXPECT_EQ(sc.COR_ESC_CL, "W+/R");
  EXPECT_EQ(sc.COR_FERID, 16);
  auto t = open("CORES.DBF");
  ASSERT_EQ(t->recordCount(), 2u);
  for (uint32_t r = 1; r <= 2; ++r) {
    ASSERT_TRUE(t->goTo(r).ok());
    const bool mine = t->text("NRO_TERM") == "05";
    EXPECT_EQ(t->number("COR_ESCOL"), 79);
    EXPECT_EQ(trim(t->text("COR_ESC_CL")), mine ? "W+/R" : "W/R+") << r;
    EXPECT_EQ(t->number("COR_FERID"), mine ? 16 : 28) << r;
  }
}

TEST_F(Tools, PaletteStopsAtItsEdgesAndAppliesEachMove) {
  data::dataState().NUSU = "00";
  CRIACOR();
  // Texto: 30 is row 1, column 14; Right twice stops at 15, Down many times at row 7.
  script({'T', key::kRight, key::kRight, key::kDown, key::kDown, key::kDown, key::kDown,
          key::kDown, key::kDown, key::kDown, key::kEnter, key::kEsc});
  colourDialog();
  EXPECT_EQ(screenState().COR_TEL1, 15 + 16 * 7);
  EXPECT_EQ(screenState().COR_1_CLI, "W+/W");
  EXPECT_EQ(trim(open("CORES.DBF")->text("COR_1_CLI")), "W+/W");
}

}  // namespace
}  // namespace zel::shell
