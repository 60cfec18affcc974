/*
 * Tests the Console over a headless backend and a manual clock. It covers writing in the colour
 * slots, flushing screen and cursor to the backend when keys are read, the order of pushed and
 * scripted keys, and time limits measured on the clock. It also covers held message rows, keys
 * bound to callbacks, mouse events, tones, swapping the global console, and output shown while the
 * program reads no key. The backend records presents, cursor state and tones, and scripted keys
 * can be due at a clock time, so each timing check can compare exact milliseconds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/console/console.h"
#include "platform/sys/clock.h"
#include "platform/sys/cp850.h"
#include "platform/sys/pending_output.h"
#include "support/headless_console.h"
#include "support/ticking_clock.h"

namespace zel {
namespace {

// HeadlessConsole provides con, backend and manual, which every TEST_F on this fixture uses.
class ConsoleTest : public ::testing::Test, protected test_support::HeadlessConsole {};

TEST_F(ConsoleTest, SayUsesStandardColourAndLeavesCursorAfterText) {
  con->setColour("GR+/B,W/N");
  // "Olá"_cp is three CP850 bytes, so the cursor ends at column 10 + 3 = 13.
  con->say(3, 10, "Olá"_cp);
  EXPECT_EQ(con->row(), 3);
  EXPECT_EQ(con->col(), 13);
  // 30 is GR+/B, the standard slot of the list just set.
  EXPECT_EQ(con->screen().at(3, 10).attr, 30);

  // An explicit attribute overrides the standard slot for this write only.
  con->say(4, 0, "x", 0x4F);
  EXPECT_EQ(con->screen().at(4, 0).attr, 0x4F);
  EXPECT_EQ(con->col(), 1);

  // sayKeepAttr writes from column 11 and keeps each cell's attribute, so "Olá" becomes "OAB"
  // still in colour 30.
  con->sayKeepAttr(3, 11, "AB");
  EXPECT_EQ(con->screen().rowText(3).substr(10, 3), "OAB");
  EXPECT_EQ(con->screen().at(3, 12).attr, 30);
  EXPECT_EQ(con->col(), 13);

  // Empty slots keep their previous values, so standard stays 30 and enhanced stays 7.
  con->setColour(",,,,");  // every slot kept
  EXPECT_EQ(con->colours().standard(), 30);
  EXPECT_EQ(con->colours().enhanced(), 7);
}

TEST_F(ConsoleTest, KeyReadFlushesScreenAndCursor) {
  con->say(2, 5, "abc");
  con->showCursor(false);
  backend->push('q');
  EXPECT_EQ(con->inkey(), 'q');
  EXPECT_EQ(backend->presents, 1);
  EXPECT_EQ(backend->cursorRow, 2);
  EXPECT_EQ(backend->cursorCol, 8);
  EXPECT_FALSE(backend->cursorVisible);
  // A dirty range whose end is below its begin is empty, which means row 2 was sent with the
  // present.
  EXPECT_LT(con->screen().dirty(2).end, con->screen().dirty(2).begin);  // sent, so clean
}

TEST_F(ConsoleTest, PushedKeysComeBeforeTypedOnesAndLastKeyStays) {
  backend->push({'a', key::kF12});
  con->pushKey(key::kAltW);
  con->pushKey(key::kEnter);
  std::vector<int> got;
  // With a limit of 0, a read returns at once even when no key is waiting.
  for (int i = 0; i < 4; ++i) got.push_back(con->inkey(0));
  EXPECT_EQ(got, (std::vector<int>{key::kAltW, key::kEnter, 'a', key::kF12}));
  EXPECT_EQ(con->lastKey(), key::kF12);
  EXPECT_EQ(con->inkey(0), key::kNone);
  EXPECT_EQ(con->lastKey(), key::kF12);  // a read that timed out changes nothing
}

TEST_F(ConsoleTest, KeyWaitingPeeksWithoutTaking) {
  EXPECT_FALSE(con->keyWaiting());
  backend->push('z');
  EXPECT_TRUE(con->keyWaiting());
  EXPECT_TRUE(con->keyWaiting());
  con->pushKey('p');  // pushed keys still come first
  EXPECT_EQ(con->inkey(0), 'p');
  EXPECT_EQ(con->inkey(0), 'z');
  EXPECT_FALSE(con->keyWaiting());

  con->pushKey('x');
  backend->push('y');
  EXPECT_TRUE(con->keyWaiting());
  con->clearKeys();
  EXPECT_EQ(con->inkey(0), 'y');  // the script is future input, not type-ahead
}

TEST_F(ConsoleTest, TimeLimit) {
  backend->pushAt(500, 'k');
  EXPECT_EQ(con->inkey(300), key::kNone);
  // The read that timed out moved the manual clock by its full 300 ms limit.
  EXPECT_EQ(manual->monotonicMs(), 300);
  EXPECT_EQ(con->inkey(0), key::kNone);
  // The key is due at 500 and this read could wait until 600, but it returns when the key arrives.
  EXPECT_EQ(con->inkey(300), 'k');
  EXPECT_EQ(manual->monotonicMs(), 500);  // returned as soon as the key came

  EXPECT_EQ(con->inkey(1000), key::kNone);
  // Nothing is scripted, so the read uses its whole limit: 500 + 1000 = 1500.
  EXPECT_EQ(manual->monotonicMs(), 1500);

  // Without a limit the read waits for the key, and for ever reads Esc when
  // the script is over.
  backend->pushAt(4000, 'w');
  EXPECT_EQ(con->inkey(), 'w');
  EXPECT_EQ(manual->monotonicMs(), 4000);
  EXPECT_EQ(con->inkey(), key::kEsc);
  // escapesAfterEnd counts the Esc keys handed out once the script has run out.
  EXPECT_EQ(backend->escapesAfterEnd, 1);
}

TEST_F(ConsoleTest, HeldRowWaitsForAKeyOrItsTime) {
  // A row held for 3000 ms at 1000; then, at `awaitAt`, a writer of `row`
  // asks for it. The key (if any) is due at `keyAt`.
  struct Case {
    const char* name;
    int row;
    long long awaitAt;
    long long keyAt;  // 0: no key
    bool readFirst;   // the key is read before the writer comes
    long long endsAt;
  } cases[] = {
      {"no key: until its time is up", 24, 1000, 0, false, 4000},
      {"part of the time already passed", 24, 2500, 0, false, 4000},
      {"a key comes first: at once then", 24, 1000, 1800, false, 1800},
      {"a key already waiting", 24, 1500, 1200, false, 1500},
      {"time already up", 24, 4500, 0, false, 4500},
      {"another row is not held", 23, 1000, 0, false, 1000},
      {"a key read meanwhile ends the hold", 24, 2000, 1500, true, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manual->set({});
    auto b = std::make_unique<HeadlessBackend>();
    backend = b.get();
    con = std::make_unique<Console>(std::move(b));
    if (c.keyAt) backend->pushAt(c.keyAt, 'k');

    // The hold begins at 1000 and lasts 3000 ms, so its time is up at 4000.
    manual->advanceMs(1000);
    con->say(24, 1, "msg");
    con->holdRow(24, 3000);
    EXPECT_EQ(backend->presents, 1) << "shown at once";
    if (c.readFirst) {
      EXPECT_EQ(con->inkey(), 'k');
    }
    // The clock is moved forward from its current time to awaitAt, whatever earlier steps
    // consumed.
    manual->advanceMs(c.awaitAt - manual->monotonicMs());
    con->awaitHeldRow(c.row);
    EXPECT_EQ(manual->monotonicMs(), c.endsAt);
    if (c.keyAt && !c.readFirst) {
      EXPECT_EQ(con->inkey(0), 'k') << "the key stays for its reader";
    }
    // A second wait returns at once because the first wait ended the hold.
    con->awaitHeldRow(c.row);
    EXPECT_EQ(manual->monotonicMs(), c.endsAt) << "the hold is over";
  }
}

TEST_F(ConsoleTest, BoundKeyRunsWithReadContextAndWaitGoesOn) {
  std::vector<std::string> calls;
  con->bindKey(key::kF1, [&](const ReadContext& c) {
    calls.push_back(c.routine + ":" + std::to_string(c.line) + ":" + c.variable);
  });
  con->readContext() = {"GET_CODIGO", 12, "CPF"};
  backend->push({key::kF1, key::kF1, 'x'});
  // waitKey runs each bound key's callback and keeps waiting, so both F1 presses are handled and
  // 'x' is returned.
  EXPECT_EQ(con->waitKey(), 'x');
  EXPECT_EQ(calls, (std::vector<std::string>{"GET_CODIGO:12:CPF", "GET_CODIGO:12:CPF"}));

  // inkey returns a bound key without running it.
  backend->push(key::kF1);
  EXPECT_EQ(con->inkey(), key::kF1);
  EXPECT_EQ(calls.size(), 2u);

  con->unbindKey(key::kF1);
  EXPECT_FALSE(con->isBound(key::kF1));
  backend->push(key::kF1);
  EXPECT_EQ(con->waitKey(), key::kF1);
}

TEST_F(ConsoleTest, CallbackThatReadsKeysDoesNotRecurseIntoItself) {
  int depth = 0, maxDepth = 0, inner = 0;
  con->bindKey(key::kAltA, [&](const ReadContext&) {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // The inner read does not run the binding again, so the second Alt A comes back as a plain
    // key.
    inner = con->waitKey();  // the calculator reading its own keys
    --depth;
  });
  backend->push({key::kAltA, key::kAltA, key::kEnter});
  EXPECT_EQ(con->waitKey(), key::kEnter);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(inner, key::kAltA);
}

TEST_F(ConsoleTest, CallbackMayUnbindItselfAndTimeLimitCoversIt) {
  int runs = 0;
  con->bindKey(key::kF2, [&](const ReadContext&) {
    ++runs;
    con->unbindKey(key::kF2);
    manual->advanceMs(250);
  });
  backend->push(key::kF2);
  backend->pushAt(1000, 'k');
  // The callback uses 250 of the 500 ms limit and the key is due only at 1000, so the read gives
  // up at exactly 500.
  EXPECT_EQ(con->waitKey(500), key::kNone);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(manual->monotonicMs(), 500);
}

TEST_F(ConsoleTest, MousePositionComesFromEvents) {
  EXPECT_EQ(con->mouseRow(), -1);
  backend->pushClick(7, 42);
  backend->push('a');
  // A click is read as kMouseLeft, and its position stays available after later keys.
  EXPECT_EQ(con->inkey(), key::kMouseLeft);
  EXPECT_EQ(con->inkey(), 'a');
  EXPECT_EQ(con->mouseRow(), 7);
  EXPECT_EQ(con->mouseCol(), 42);
}

TEST_F(ConsoleTest, ToneHonoursSilence) {
  con->tone(300, 1);
  con->setSilent(true);
  // A tone played while silent is not recorded, so the backend sees only two tones.
  con->tone(499, 1);
  con->setSilent(false);
  con->tone(499, 2);
  ASSERT_EQ(backend->tones.size(), 2u);
  EXPECT_EQ(backend->tones[0].hz, 300);
  EXPECT_EQ(backend->tones[1].ticks, 2);
}

TEST(HeadlessScript, LoopThatIgnoresEscDiesInsteadOfHanging) {
  // A loop that keeps reading after the script ends would receive Esc indefinitely; the headless
  // backend stops the process with "ran dry" instead.
  EXPECT_DEATH(
      {
        Console con(std::make_unique<HeadlessBackend>());
        while (true) con.inkey();
      },
      "ran dry");
}

TEST(GlobalConsole, SetConsoleSwapsAndReturnsPrevious) {
  auto mine = std::make_unique<Console>(std::make_unique<HeadlessBackend>());
  Console* raw = mine.get();
  // setConsole returns the console it replaces, so the test can put the previous one back.
  auto previous = setConsole(std::move(mine));
  EXPECT_EQ(&console(), raw);
  console().say(0, 0, "x");
  auto back = setConsole(std::move(previous));
  EXPECT_EQ(back.get(), raw);
  EXPECT_NE(&console(), raw);
}

// Work that reads no key: what it draws reaches the terminal when the
// program pauses, and during long loops at most every kShowEveryMs.
class PendingOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<HeadlessBackend>();
    backend = b.get();
    // Each present records the whole screen text, in order.
    backend->onPresent = [this](const Screen& s) { frames.push_back(s.text()); };
    oldConsole = setConsole(std::make_unique<Console>(std::move(b)));
    // The ticking clock advances one millisecond on each reading.
    auto c = std::make_unique<test_support::TickingClock>(1);
    // setClock returns the clock it replaces, and TearDown restores it.
    oldClock = setClock(std::move(c));
  }
  void TearDown() override {
    setConsole(std::move(oldConsole));
    setClock(std::move(oldClock));
  }
  HeadlessBackend* backend = nullptr;
  std::vector<std::string> frames;  // the screen at each present, in order
  std::unique_ptr<Console> oldConsole;
  std::unique_ptr<Clock> oldClock;
};

TEST_F(PendingOutput, APauseShowsEverythingDrawnAndNothingTwice) {
  console().say(10, 30, "Encerrando...");
  console().gotoRC(10, 44);
  EXPECT_EQ(backend->presents, 0) << "a short burst of writes waits";
  // A sleep counts as a pause, so everything drawn so far is presented, cursor included.
  clock().sleepMs(500);
  ASSERT_EQ(backend->presents, 1);
  EXPECT_NE(frames.back().find("Encerrando..."), std::string::npos);
  EXPECT_EQ(backend->cursorCol, 44);
  clock().sleepMs(500);
  EXPECT_EQ(backend->presents, 1) << "nothing new, nothing sent";
  console().gotoRC(3, 3);
  clock().sleepMs(1);
  EXPECT_EQ(backend->presents, 2) << "a moved cursor is news too";
}

TEST_F(PendingOutput, ALoopOfWritesIsShownAtMostEveryFewTensOfMilliseconds) {
  // Each write reads the clock once, one millisecond a reading.
  const int kWrites = 3000;
  for (int i = 0; i < kWrites; ++i) console().say(12, 0, std::to_string(i));
  const int elapsedMs = kWrites;  // readings of the ticking clock
  // The number of presents must lie between half and one more than the elapsed milliseconds
  // divided by kShowEveryMs.
  EXPECT_GE(backend->presents, elapsedMs / Console::kShowEveryMs / 2);
  EXPECT_LE(backend->presents, elapsedMs / Console::kShowEveryMs + 1);
  ASSERT_FALSE(frames.empty());
  // Row 12 starts at offset 12 * 81 in the screen text, with rows taking 81 characters each.
  const int lastShown = std::stoi(frames.back().substr(12 * 81, 4));
  EXPECT_GE(lastShown, kWrites - Console::kShowEveryMs - 1) << "the last frame is recent";
}

TEST_F(PendingOutput, BusyWorkWithoutWritesShowsWhatWasDrawnBeforeIt) {
  console().say(20, 60, "Criando o indice");
  // The loop stops at the first present; the 100000 cap ends the test if no present ever comes.
  for (int i = 0; i < 100000 && backend->presents == 0; ++i) showOutputWhileBusy();
  ASSERT_EQ(backend->presents, 1);
  EXPECT_NE(frames.back().find("Criando o indice"), std::string::npos);
  for (int i = 0; i < 100000; ++i) showOutputWhileBusy();
  EXPECT_EQ(backend->presents, 1) << "nothing new, nothing sent";
}

}  // namespace
}  // namespace zel
