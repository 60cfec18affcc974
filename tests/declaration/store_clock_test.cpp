// The timed save's decision and the working-time clock, on the program
// clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_state.h"
#include "datastore/timed_keys_ui.h"
#include "declaration/working_time.h"
#include "helpers/text_helpers.h"
#include "platform/sys/clock.h"
#include "store_fixture.h"
#include "support/holder_process.h"

namespace zel::declaration {
namespace {

namespace fs = std::filesystem;

// Every case shares one fixed date and differs only in the time of day, so any crossing of
// midnight shows up as a wrap of the clock rather than a change of date.
CivilTime at(int h, int m, int s) { return {2009, 3, 2, h, m, s}; }

class ProgramClock : public ::testing::Test {
 protected:
  // Puts a ManualClock set to 10:00:00 in place as the program clock. The clock it replaces is
  // kept in old, and TearDown restores it. manual stays a non-owning view of the installed clock,
  // so each test can move time itself.
  void SetUp() override {
    shell::resetShellState();
    resetDeclarationState();
    auto c = std::make_unique<ManualClock>(at(10, 0, 0));
    manual = c.get();
    old = setClock(std::move(c));
  }
  void TearDown() override {
    setClock(std::move(old));
    shell::resetShellState();
    resetDeclarationState();
  }
  ManualClock* manual = nullptr;
  std::unique_ptr<Clock> old;
};

TEST_F(ProgramClock, TimedSaveIsDueAfterTheIntervalInWholeMinutesAcrossMidnight) {
  struct Case {
    const char* name;
    int TEMP_SAL;
    const char* lastSave;
    CivilTime now;
    bool open;
    bool due;
  };
  // Worked cases for a 15-minute interval: 10:00:00 to 10:14:59 is 899 s, one short of 900, so the
  // save is not due. From 23:50:00 to 00:05:00 is exactly 15 minutes, so it is due, while from
  // 23:50:30 it is 14 m 30 s and not due. An interval of 97 is due after 97 minutes (11:37), but 0
  // and 98 mean no timed save at any hour.
  const Case cases[] = {
      {"a second short of the interval", 15, "10:00:00", at(10, 14, 59), true, false},
      {"the interval reached", 15, "10:00:00", at(10, 15, 0), true, true},
      {"across midnight, reached", 15, "23:50:00", at(0, 5, 0), true, true},
      {"across midnight, short", 15, "23:50:30", at(0, 5, 0), true, false},
      {"0: no timed save", 0, "10:00:00", at(12, 0, 0), true, false},
      {"97 is still a timed save", 97, "10:00:00", at(11, 37, 0), true, true},
      {"98: no timed save", 98, "10:00:00", at(20, 0, 0), true, false},
      {"no declaration open", 15, "10:00:00", at(12, 0, 0), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets the interval, the last save, the open flag and the clock afresh, so no case
    // depends on the one before it.
    shell::shellState().TEMP_SAL = c.TEMP_SAL;
    declarationState().SEM_SALV = c.lastSave;
    declarationState().open = c.open;
    manual->set(c.now);
    EXPECT_EQ(timedSaveDue(), c.due);
  }
}

TEST_F(ProgramClock, WorkingTimeRunsPausesAndResumes) {
  DeclarationState& d = declarationState();
  d.TEM_USO = 100;
  // Both ends of the running interval start at 10:00:00, on top of 100 s already stored.
  d.INI_DECLA = d.FIM_DECLA = secondsSinceMidnight();
  manual->set(at(10, 30, 0));
  // Half an hour later the result is the stored 100 plus the 1800 s since INI_DECLA.
  EXPECT_DOUBLE_EQ(VETEMPO(false), 100 + 1800);
  toggleClock();  // pause: the half hour is banked
  EXPECT_TRUE(shell::shellState().SEMHORA);
  EXPECT_DOUBLE_EQ(d.TEM_USO, 1900);
  manual->set(at(11, 30, 0));
  EXPECT_DOUBLE_EQ(VETEMPO(false), 1900) << "a paused clock stands still";
  toggleClock();  // resume: a new interval from now
  manual->set(at(11, 40, 0));
  // Resumed at 11:30 and read at 11:40, only those 600 s are added to the 1900 banked.
  // bankedSinceHandover still shows just the 1800 the pause banked.
  EXPECT_DOUBLE_EQ(VETEMPO(true), 1900 + 600);
  EXPECT_DOUBLE_EQ(d.bankedSinceHandover, 1800);
}

// Starting at 23:59 (86340 s) and reading at 00:01 gives 120 s, not a negative span. Once TEM_USO
// is 10 s below kMaxWorkingTime, adding those 120 s is capped at the limit, both in the result and
// in the banked field.
TEST_F(ProgramClock, WorkingTimeCountsWholeDaysAtMidnightAndStopsAtTheFieldsLimit) {
  DeclarationState& d = declarationState();
  manual->set(at(23, 59, 0));
  d.INI_DECLA = secondsSinceMidnight();
  manual->set(at(0, 1, 0));
  EXPECT_DOUBLE_EQ(VETEMPO(false), 120);
  d.TEM_USO = kMaxWorkingTime - 10;
  EXPECT_DOUBLE_EQ(VETEMPO(false), kMaxWorkingTime);
  bankWorkingTime(d);
  EXPECT_DOUBLE_EQ(d.TEM_USO, kMaxWorkingTime);
}

// The working time a save stores, and what DO2009 receives of it: each
// hand-over only what was banked since the one before.
class SavedTime : public StoreDirs {
 protected:
  // Builds a DO2009 directory: IMP0909 holds taxpayer A with 50 s, IMP0109 is empty, and each gets
  // a CPF index. DIRET01 in the program directory names that directory as C:\DO.
  void SetUp() override {
    StoreDirs::SetUp();
    fs::create_directory(root + "/do");
    makeTable(root + "/do/IMP0909.DBF",
              {{"CPF", 'C', 11, 0}, {"TEM_USO", 'N', 6, 0}, {"USAPADRAO", 'C', 1, 0}},
              {{{"CPF", Value(kCpfA)}, {"TEM_USO", Value(50.0)}, {"USAPADRAO", Value("N")}}});
    makeTable(root + "/do/IMP0109.DBF",
              {{"CPF", 'C', 11, 0}, {"PREJRUR", 'N', 12, 2}, {"I3_11", 'N', 12, 2},
               {"I13_06", 'N', 12, 2}, {"EMPRUR", 'N', 12, 2}, {"AMORUR", 'N', 12, 2}},
              {});
    // Each table is opened exclusively to build its index and then closed, so the save can open it
    // later.
    for (const char* t : {"IMP0909", "IMP0109"}) {
      auto table = db::Table::open(db::posixEnv(), root + "/do/" + t + ".DBF", db::OpenMode::kExclusive);
      ASSERT_TRUE(table.ok());
      ASSERT_TRUE((*table)->createIndex(root + "/do/" + t + ".NTX", "CPF").ok());
      ASSERT_TRUE((*table)->close().ok());
    }
    makeTable(prog("DIRET01.DBF"), data::findTable(36)->fields, {{{"DIRETOR", Value("C:\\DO")}}});
  }
  data::TimedKeysUi keys;
  // Reads TEM_USO from IMP0909's first row, or returns -1 if the table cannot be opened or
  // positioned. That way a failed open shows up as a mismatch rather than a plausible zero.
  double handedOver() {
    auto t = openHost(root + "/do/IMP0909.DBF");
    return t && t->goTop().ok() ? t->number("TEM_USO") : -1;
  }
};

TEST_F(SavedTime, EachSaveBanksTheTimeAndDo2009GetsItOnce) {
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);  // 600 s stored before
  manual->advanceMs(10 * 60 * 1000);
  SAL_DEC();
  // The stored time is 600 + 600 = 1200. DO2009 receives only the 600 banked since loading, so 50
  // becomes 650.
  EXPECT_EQ(declarationRows("ZEL109.DBF", kCpfA, " ").at(0)["TEM_USO"], "1200");
  EXPECT_DOUBLE_EQ(handedOver(), 50 + 600);
  manual->advanceMs(5 * 60 * 1000);
  ASSERT_EQ(SALVATUDO(true), StoreOutcome::kDone);
  EXPECT_EQ(declarationRows("ZEL109.DBF", kCpfA, " ").at(0)["TEM_USO"], "1500");
  // Five more minutes store 1500, but only the new 300 s reach DO2009: 650 + 300 = 950.
  EXPECT_DOUBLE_EQ(handedOver(), 50 + 900);
  // DIRDOVU takes the DIRETOR directory with a trailing backslash added.
  EXPECT_EQ(trim(stored("ZEL909.DBF")[1]["DIRDOVU"]), "C:\\DO\\");
}

TEST_F(SavedTime, AHandOverGivenUpStillSavesTheDeclaration) {
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  declarationState().I5_10 = 42;
  // Esc (27) is queued 10 s after the current monotonic time.
  keys.timed.push_back({manual->monotonicMs() + 10000, 27});  // Esc, once it is offered
  data::dataState().ui = &keys;
  {
    // Another process holds IMP0909 exclusively for this block, so the hand-over's wait is ended
    // by the Esc, yet the save still returns kDone.
    test_support::Holder do2009(root + "/do/IMP0909.DBF", db::OpenMode::kExclusive,
                                [](db::Table&) { return true; });
    ASSERT_TRUE(do2009.ready());
    EXPECT_EQ(SALVATUDO(true), StoreOutcome::kDone);
  }
  EXPECT_EQ(declarationRows("ZEL109.DBF", kCpfA, " ").at(0)["I5_10"], "42.00");
  EXPECT_EQ(stored("ZEL909.DBF")[1]["DIRDOVU"], std::string(kDirdovuUnchanged));
  // Nothing reached DO2009, and the register keeps the text it already held.
  EXPECT_DOUBLE_EQ(handedOver(), 50);
}

}  // namespace
}  // namespace zel::declaration
