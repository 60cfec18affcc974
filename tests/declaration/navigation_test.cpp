// Moving between the declaration screens with the keys, the index and help
// bars, and the end dialog.
#include <gtest/gtest.h>

#include "declaration/screen_layouts.h"
#include "screen_fixture.h"

namespace zel::declaration {
namespace {

using namespace zel::key;

// screenAfter gives the screen a key leads to. Tab goes forward, with 7 wrapping to 1. Shift-Tab
// goes back, straight from 3 to 1, and from 1 nowhere. Abroad, screen 2 is skipped both ways.
// Other keys, such as Esc, 0 or -2, keep the screen. reachable says screen 2 exists only at home
// and screen 8 never.
TEST(ScreenAfter, NextAndPreviousOfEachActivity) {
  struct Case {
    bool abroad;
    int screen, ultTecla, to;
  };
  const Case cases[] = {
      {false, 1, kTab, 2},      {false, 2, kTab, 3},      {false, 6, kTab, 7},
      {false, 7, kTab, 1},      {false, 1, kShiftTab, 1}, {false, 2, kShiftTab, 1},
      {false, 3, kShiftTab, 1}, {false, 4, kShiftTab, 3}, {false, 7, kShiftTab, 6},
      {true, 1, kTab, 3},       {true, 3, kShiftTab, 1},  {true, 7, kTab, 1},
      {true, 5, kShiftTab, 4},  {false, 4, kEsc, 4},      {false, 4, 0, 4},
      {false, 5, -2, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screenAfter(c.abroad, c.screen, c.ultTecla), c.to)
        << (c.abroad ? "abroad " : "") << c.screen << " " << name(c.ultTecla);
  }
  EXPECT_FALSE(reachable(true, 2));
  EXPECT_TRUE(reachable(false, 2));
  EXPECT_FALSE(reachable(false, 8));
}

class NavigationTest : public ScreenTest {
 protected:
  // The screens whose entry opens a list, which greets the user with a box
  // saying it is not built yet.
  static bool opensList(int screen) { return screen == 2 || screen >= 5; }
};

// Each case restarts and opens its screen; where the screen opens a list, Enter first dismisses
// its box. After one turn, TELA holds the next screen. F1 to F7 ask for the screen of that number,
// PgDn and PgUp lead from screen 4 to 5 and 3, and abroad F2 leaves the screen where it is.
TEST_F(NavigationTest, KeysPressedOnAScreenLeadToTheirScreen) {
  struct Case {
    bool abroad;
    int screen, key, to;
  };
  const Case cases[] = {
      {false, 1, kTab, 2},      {false, 1, kShiftTab, 1}, {false, 1, kF7, 7},
      {false, 2, kTab, 3},      {false, 2, kShiftTab, 1}, {false, 3, kTab, 4},
      {false, 3, kShiftTab, 1}, {false, 3, kF3, 3},       {false, 3, kF2, 2},
      {false, 4, kPgDn, 5},     {false, 4, kPgUp, 3},     {false, 4, kTab, 5},
      {false, 4, kShiftTab, 3}, {false, 5, kShiftTab, 4}, {false, 5, kF1, 1},
      {false, 6, kTab, 7},      {false, 6, kF4, 4},       {false, 7, kTab, 1},
      {false, 7, kShiftTab, 6}, {true, 1, kTab, 3},       {true, 1, kF2, 1},
      {true, 3, kShiftTab, 1},  {true, 3, kF2, 3},        {true, 4, kPgUp, 3},
      {true, 7, kTab, 1},       {true, 6, kF3, 3},
  };
  for (const Case& c : cases) {
    restart();
    setAbroad(c.abroad);
    openOn(c.screen);
    if (opensList(c.screen)) script({kEnter});
    script({c.key});
    runTurns(1);
    EXPECT_EQ(shell::shellState().TELA, c.to)
        << (c.abroad ? "abroad, " : "") << "screen " << c.screen << ", " << name(c.key);
    // The screen's key bindings are undone so they do not carry into the next case.
    unbindScreenKeys();
  }
}

// F3 on screen 3 names the screen already shown, so the form goes on: N and Enter fill OPTA, and
// only Esc ends the screen. Of the two turns allowed, runTurns reports one screen entered.
TEST_F(NavigationTest, ARefusedRequestLeavesTheScreenGoingOn) {
  openOn(3);
  script({kF3});
  type("N");
  script({kEnter, kEsc});
  const std::vector<int> entered = runTurns(2);
  EXPECT_EQ(entered, std::vector<int>{3}) << "the screen ended only with Esc";
  EXPECT_EQ(shell::shellState().ULTTECLA, kEsc);
  EXPECT_EQ(declarationState().OPTA, "N") << "the form took what was typed after F3";
}

// Keys are queued for the whole run, and runTurns returns the screens entered, in order. Enter is
// needed only on screens that open a list. At home, Tab from 1 gives 2, whose list Enter
// dismisses, then 3, then Shift-Tab goes back to 1. Abroad, Tab goes 1, 3, 4.
TEST_F(NavigationTest, TurnsFollowTheActivitysScreens) {
  struct Case {
    bool abroad;
    std::vector<int> keys;
    std::vector<int> entered;
  };
  const Case cases[] = {
      {false, {kTab, kEnter, kTab, kShiftTab}, {1, 2, 3, 1}},
      {true, {kTab, kTab, kShiftTab, kShiftTab}, {1, 3, 4, 3, 1}},
      {false, {kF6, kEnter, kTab, kEnter, kTab}, {1, 6, 7, 1}},
  };
  for (const Case& c : cases) {
    restart();
    setAbroad(c.abroad);
    openOn(1);
    for (int k : c.keys) keys->push(k);
    EXPECT_EQ(runTurns(static_cast<int>(c.entered.size())), c.entered);
    unbindScreenKeys();
  }
}

// After Tab, TELANT keeps screen 1 and drawIfChanged draws screen 2, whose frame starts at row 2,
// column 20. Shift-Tab on screen 1 keeps TELA at 1, and drawIfChanged draws nothing and returns
// false. GTELA(1) then reads the form again, so the typed ZE becomes the start of the name.
TEST_F(NavigationTest, AMovedToScreenIsDrawnShiftTabOnScreenOneEntersItAgainUndrawn) {
  paper();
  openOn(1);
  script({kTab});
  runTurns(1);
  EXPECT_EQ(declarationState().TELANT, 1);
  EXPECT_TRUE(drawIfChanged());
  EXPECT_EQ(text(2, 20, 1), "┌"_cp) << "screen 2 drawn";

  resetAll();
  openOn(1);
  script({kShiftTab});
  runTurns(1);
  EXPECT_EQ(shell::shellState().TELA, 1);
  EXPECT_FALSE(drawIfChanged());
  type("ZE");
  script({kEnter});
  GTELA(1);
  EXPECT_EQ(declarationState().NOMECONTR.substr(0, 3), "ZE ") << "the name is entered again";
}

TEST_F(NavigationTest, EscEndsTheScreenAndTheEndDialogTakesTheAnswer) {
  struct Case {
    int answer;
    std::string ini;
  };
  const Case cases[] = {{'S', "S"}, {'N', "N"}, {'I', "I"}, {kEsc, "N"}};
  for (const Case& c : cases) {
    restart();
    openOn(4);
    script({kEsc});
    EXPECT_EQ(runTurns(3), std::vector<int>{4});
    EXPECT_EQ(shell::shellState().ULTTECLA, kEsc);
    script({kSnap, c.answer});
    EXPECT_EQ(askEnd(), c.ini);
    EXPECT_EQ(declarationState().INI, c.ini);
    ASSERT_FALSE(snaps.empty());
    EXPECT_TRUE(shows(snaps.back(), "Termina  a  Declaraçäo ?"_cp));
    EXPECT_TRUE(shows(snaps.back(), "Ignore as alteraçöes"_cp));
    EXPECT_EQ(shell::shellState().TELA, 4);
    unbindScreenKeys();
  }
}

// Esc in screen 1's form opens the list, which shows its not-available box. kSnap records that
// box, Enter closes it, and Esc ends the list with TECLAMUDA set.
TEST_F(NavigationTest, EscInTheFormOfScreenOneGoesToTheListAndEscThereEndsIt) {
  openOn(1);
  script({kEsc, kSnap, kEnter, kEsc});
  runTurns(1);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(shows(snaps[0], "A lista de imóveis ainda näo está disponível"_cp));
  EXPECT_EQ(shell::shellState().ULTTECLA, kEsc);
  EXPECT_TRUE(shell::shellState().TECLAMUDA);
}

// The index and help bars read their own keys; what they showed is taken
// from every screen the console presented.
class BarTest : public NavigationTest {
 protected:
  // Each presented frame's text is kept, so a pull-down that closed before the test looks can
  // still be checked. The help hook records the choice instead of showing help.
  void SetUp() override {
    NavigationTest::SetUp();
    keys->onPresent = [this](const Screen& s) { frames.push_back(s.text()); };
    screenHooks().help = [this](int choice) { helpAsked.push_back(choice); };
  }
  bool anyFrameShows(std::string_view what) const {
    for (const std::string& f : frames)
      if (f.find(what) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> frames;
  std::vector<int> helpAsked;
};

// Alt-I opens the index, and a letter in either case chooses its screen, leaving ULTTECLA at 3. A
// letter that leads nowhere, such as screen 2 abroad or the screen on display, leaves the index
// open, so Esc keys are queued to get out of it.
TEST_F(BarTest, AnIndexLetterAsksForItsScreen) {
  struct Case {
    bool abroad;
    int screen;
    int letter;
    int to;
  };
  const Case cases[] = {
      {false, 1, 'a', 3},  // Apuraçäo
      {false, 3, 'T', 7},  // Tela de anotaçöes
      {false, 7, 'q', 2},  // Quadro de Atualizaçäo
      {true, 1, 'Q', 1},   // not part of a declaration abroad
      {false, 4, 'M', 4},  // the screen on display
  };
  for (const Case& c : cases) {
    restart();
    setAbroad(c.abroad);
    openOn(c.screen);
    if (opensList(c.screen)) script({kEnter});
    script({kAltI, c.letter});
    if (c.to == c.screen) script({kEsc, kEsc, kEsc});
    GTELA(c.screen);
    EXPECT_EQ(shell::shellState().TELA, c.to) << c.screen << " " << static_cast<char>(c.letter);
    if (c.to != c.screen) {
      EXPECT_EQ(shell::shellState().ULTTECLA, 3) << "a choice in the index";
    }
    unbindScreenKeys();
  }
}

// Enter on the index opens its list at the entry for the screen shown, 4; Down moves to 5 and
// Enter chooses it.
TEST_F(BarTest, EnterOpensTheIndexListOnTheScreenOnDisplay) {
  openOn(4);
  script({kAltI, kEnter, kDown, kEnter});
  GTELA(4);
  EXPECT_TRUE(anyFrameShows("Bens da atividade rural."));
  EXPECT_EQ(shell::shellState().TELA, 5) << "the list started on 4; Down chose 5";
}

// E in the index opens the end dialog, whose answer goes to INI. Only one screen is entered and
// TELA stays 3.
TEST_F(BarTest, EndingFromTheIndexAsksTheEndDialog) {
  struct Case {
    int answer;
    std::string ini;
  };
  const Case cases[] = {{'N', "N"}, {'S', "S"}, {'I', "I"}};
  for (const Case& c : cases) {
    restart();
    openOn(3);
    script({kAltI, 'E', c.answer});
    const std::vector<int> entered = runTurns(1);
    EXPECT_EQ(entered, std::vector<int>{3});
    EXPECT_EQ(declarationState().INI, c.ini);
    EXPECT_EQ(shell::shellState().TELA, 3) << "the screen on display stays";
    EXPECT_EQ(shell::shellState().ULTTECLA, 3);
    unbindScreenKeys();
  }
}

// Right from the index reaches the help bar, and a second Right reaches Tempo, where G asks for no
// help. The last frame presented shows neither pull-down.
TEST_F(BarTest, RightMovesToTheHelpBarAndThenToTempoWhereLettersDoNothing) {
  openOn(4);
  // Alt I, Right: the help bar; Right: Tempo; 'G' there does nothing.
  script({kAltI, kRight, kRight, 'G', kEsc});
  GTELA(4);
  EXPECT_TRUE(anyFrameShows("┌ Help ──┐"_cp));
  EXPECT_TRUE(helpAsked.empty());
  EXPECT_EQ(shell::shellState().TELA, 4);
  const std::string& last = frames.back();
  EXPECT_EQ(last.find("┌ Help"_cp), std::string::npos) << "no pull-down stays";
  EXPECT_EQ(last.find("┌ Indice"_cp), std::string::npos);
}

// The help letters g, T, c and F ask for choices 1 to 4 in either case, Enter asks for 0 and Esc
// for none. Alt-I then Right also reaches the help bar, and Alt-H then Left leaves it for the
// index, where Esc asks nothing.
TEST_F(BarTest, HelpBarLettersAskForTheirHelp) {
  struct Case {
    std::vector<int> keys;
    std::vector<int> asked;
  };
  const Case cases[] = {
      {{kAltH, 'g'}, {1}},         {{kAltH, 'T'}, {2}},        {{kAltH, 'c'}, {3}},
      {{kAltH, 'F'}, {4}},         {{kAltH, kEnter}, {0}},     {{kAltH, kEsc}, {}},
      {{kAltI, kRight, 'C'}, {3}}, {{kAltH, kLeft, kEsc}, {}},
  };
  for (const Case& c : cases) {
    restart();
    helpAsked.clear();
    // The hook is set again after restart and the list cleared, so each case sees only its own
    // requests.
    screenHooks().help = [this](int choice) { helpAsked.push_back(choice); };
    openOn(4);
    for (int k : c.keys) keys->push(k);
    script({kEsc});
    GTELA(4);
    EXPECT_EQ(helpAsked, c.asked);
    unbindScreenKeys();
  }
}

// With no help hook, a help letter shows a message box; kSnap records it and Enter closes it.
TEST_F(BarTest, WithoutHelpTextsTheUserIsTold) {
  screenHooks().help = nullptr;
  openOn(4);
  script({kAltH, 'G', kSnap, kEnter, kEsc});
  GTELA(4);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(shows(snaps[0], "A ajuda ainda näo está disponível nesta versäo."_cp));
}

}  // namespace
}  // namespace zel::declaration
