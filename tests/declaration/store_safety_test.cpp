// A save never loses a declaration: a process killed before or after any
// write of a save, a full disk at any write, and two terminals saving the
// two activities of one taxpayer at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "declaration/save_journal.h"
#include "declaration/stored_tables.h"
#include "declaration/work_copies.h"
#include "platform/sys/cp850.h"
#include "platform/db/fault_env.h"
#include "maintenance/opcrur.h"
#include "store_fixture.h"
#include "support/holder_process.h"
#include "tools/cli.h"
#include "tools/commands.h"

namespace zel::declaration {
namespace {

namespace fs = std::filesystem;

// An Env that kills its own process at the armed write (write, truncate,
// sync, rename, remove), before or after doing it.
class KillingEnv : public db::EnvWrapper {
 public:
  KillingEnv() : EnvWrapper(db::posixEnv()) {}
  void arm(long n, bool afterWrite) {
    at_ = n;
    after_ = afterWrite;
    count_ = 0;
  }
  // Runs a write, counted.
  Status counted(const std::function<Status()>& op) {
    const bool here = at_ > 0 && ++count_ == at_;
    if (here && !after_) ::kill(::getpid(), SIGKILL);
    Status s = op();
    if (here) ::kill(::getpid(), SIGKILL);
    return s;
  }

  Result<std::unique_ptr<db::File>> open(const std::string& path, const db::OpenOptions& o) override {
    auto f = target().open(path, o);
    if (!f.ok()) return f.status();
    return std::unique_ptr<db::File>(new File(std::shared_ptr<db::File>(std::move(*f)), *this));
  }
  Status remove(const std::string& path) override {
    return counted([&] { return target().remove(path); });
  }
  Status rename(const std::string& from, const std::string& to) override {
    return counted([&] { return target().rename(from, to); });
  }

 private:
  class File : public db::FileWrapper {
   public:
    File(std::shared_ptr<db::File> f, KillingEnv& env) : FileWrapper(std::move(f)), env_(env) {}
    Status write(uint64_t off, std::string_view data) override {
      return env_.counted([&] { return target().write(off, data); });
    }
    Status truncate(uint64_t len) override {
      return env_.counted([&] { return target().truncate(len); });
    }
    Status sync() override {
      return env_.counted([&] { return target().sync(); });
    }

   private:
    KillingEnv& env_;
  };

  long at_ = 0, count_ = 0;
  bool after_ = false;
};

class SaveSafety : public StoreDirs {
 protected:
  void SetUp() override {
    StoreDirs::SetUp();
    data::closeAllAreas();
    fs::copy(root + "/dados", root + "/pristine", fs::copy_options::recursive);
    old = snapshot();
  }

  // Back to the seeded tables, nothing open, no work copies.
  void restore() {
    data::closeAllAreas();
    resetDeclarationState();
    fs::remove_all(root + "/dados");
    fs::remove_all(root + "/trab");
    fs::copy(root + "/pristine", root + "/dados", fs::copy_options::recursive);
    fs::create_directory(root + "/trab");
  }

  // The edits every run saves: values, a property added, a note deleted,
  // a debt added.
  void loadAndEdit() {
    ASSERT_TRUE(data::ABERTURA(9));
    ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
    DeclarationState& d = declarationState();
    d.I5_10 = 123.45;
    d.REND_RURAL[5][1] = "77,00";
    appendTo(copy(2), {{"I2_01", Value("FAZENDA NOVA")}, {"I2_04", Value(10.0)}});
    ASSERT_TRUE(copy(6).goTo(1).ok());
    ASSERT_TRUE(copy(6).markDeleted().ok());
    appendTo(copy(4), {{"I9_0", Value(2.0)}, {"I9_3", Value(5.0)}});
  }

  // Runs a save of the edits in a child process using `env`; its exit code
  // (0 saved, 128 + 9 killed).
  int saveInChild(db::Env& env, const std::function<void()>& arm) {
    return test_support::inChildProcess([&] {
      data::dataState().env = &env;
      loadAndEdit();
      if (::testing::Test::HasFailure()) return 4;
      arm();
      return SALVATUDO(true) == StoreOutcome::kDone ? 0 : 3;
    });
  }

  // Every table and index of the data directory passes the table tool's check.
  void expectSoundFiles() {
    for (int n : {1, 2, 3, 4, 5, 6, 9}) {
      const std::string base = dados("ZEL" + std::to_string(n) + "09");
      tools::CommandLine cl;
      cl.command = "check";
      cl.args = {base + ".DBF", base + ".NTX"};
      if (n == 9) {
        cl.args.push_back(base + "B.NTX");
        cl.args.push_back(base + "C.NTX");
      }
      std::istringstream in;
      std::ostringstream out, err;
      EXPECT_EQ(tools::runCommand(cl, {in, out, err}), 0) << base << ": " << out.str() << err.str();
    }
  }

  // Kills the save at every write, before and after it; `meanwhile` is
  // what happens before the next start of the declaration command, which
  // recovers in a fresh process: the stored tables then hold the old
  // declaration or the new one, each row once. Returns the runs killed.
  int killAtEveryWrite(const std::function<void()>& meanwhile) {
    KillingEnv killing;
    EXPECT_EQ(saveInChild(killing, [] {}), 0);
    const Snapshot saved = snapshot();
    EXPECT_NE(saved, old);
    int killedRuns = 0;
    for (bool after : {false, true}) {
      for (long n = 1;; ++n) {
        SCOPED_TRACE((after ? "killed after write " : "killed before write ") + std::to_string(n));
        restore();
        const int code = saveInChild(killing, [&] { killing.arm(n, after); });
        if (code == 0) {
          EXPECT_EQ(snapshot(), saved);
          break;
        }
        EXPECT_EQ(code, 128 + SIGKILL);
        ++killedRuns;
        meanwhile();
        EXPECT_EQ(test_support::inChildProcess([] {
                    return finishInterruptedSave() == StoreOutcome::kDone ? 0 : 1;
                  }),
                  0);
        const Snapshot now = snapshot();
        EXPECT_TRUE(now == old || now == saved) << "a mixture of the two declarations, or rows twice";
        EXPECT_FALSE(there(trab("PRA_J01.JNL")));
        expectSoundFiles();
        if (HasFailure()) return killedRuns;
      }
    }
    return killedRuns;
  }

  Snapshot old;
};

TEST_F(SaveSafety, AProcessKilledAtAnyWriteLeavesTheOldOrTheNewDeclaration) {
  EXPECT_GT(killAtEveryWrite([] {}), 20);
}

// Another terminal's Terminar packs the tables between a killed save and
// its recovery: every record number the journal holds may name another
// row by then.
class SaveSafetyAcrossAPack : public SaveSafety {
 protected:
  void SetUp() override {
    SaveSafety::SetUp();
    // A deleted row in every table, so that the pack moves the rows after it.
    for (int digit = 1; digit <= 6; ++digit) {
      stored::Opened o = stored::open(data::dataState().LOCARQ, digit, true, "");
      ASSERT_EQ(o.outcome, stored::Opened::kOpen) << o.why;
      ASSERT_TRUE(o.table->appendBlank().ok());
      ASSERT_TRUE(o.table->put("CPF", Value(std::string("00000000191"))).ok());
      ASSERT_TRUE(o.table->markDeleted().ok());
      ASSERT_TRUE(o.table->close().ok());
    }
    data::closeAllAreas();
    fs::remove_all(root + "/pristine");
    fs::copy(root + "/dados", root + "/pristine", fs::copy_options::recursive);
    old = snapshot();
  }

  // Terminar on another terminal: a fresh process packs the data directory.
  void packElsewhere() {
    ASSERT_EQ(test_support::inChildProcess([] {
                return maintenance::REORG(data::dataState().LOCARQ, 3) ? 0 : 1;
              }),
              0);
  }
};

TEST_F(SaveSafetyAcrossAPack, AKilledSaveRecoveredAfterAPackIsTheOldOrTheNewDeclarationWhole) {
  EXPECT_GT(killAtEveryWrite([this] { packElsewhere(); }), 20);
}

// A row of the declaration that neither the old nor the new one holds
// (another program wrote it meanwhile) is left where it is, and the user is
// told which table to check.
TEST_F(SaveSafetyAcrossAPack, ARecoveryThatCannotMakeATableWholeSaysWhich) {
  KillingEnv killing;
  for (long n = 1;; ++n) {
    restore();
    ASSERT_EQ(saveInChild(killing, [&] { killing.arm(n, true); }), 128 + SIGKILL) << "no journal was written";
    if (there(trab("PRA_J01.JNL"))) break;
  }
  packElsewhere();
  {
    stored::Opened o = stored::open(data::dataState().LOCARQ, 3, false, "");
    ASSERT_EQ(o.outcome, stored::Opened::kOpen) << o.why;
    ASSERT_TRUE(o.table->appendBlank().ok());
    ASSERT_TRUE(o.table->put("CPF", Value(kCpfA)).ok());
    ASSERT_TRUE(o.table->put("ATV_EXTER", Value(" ")).ok());
    ASSERT_TRUE(o.table->put("I8_1", Value("ARADO")).ok());
    ASSERT_TRUE(o.table->close().ok());
  }
  ui.log.clear();
  EXPECT_EQ(finishInterruptedSave(), StoreOutcome::kDone);
  const auto alerts = ui.lines("alert: ");
  ASSERT_EQ(alerts.size(), 1u) << ::testing::PrintToString(ui.log);
  EXPECT_NE(alerts[0].find(kCpfA), std::string::npos);
  EXPECT_NE(alerts[0].find("ZEL309"), std::string::npos);
  EXPECT_EQ(alerts[0].find("ZEL209"), std::string::npos);
  // The other tables are back to the old declaration; the stranger stays.
  EXPECT_EQ(declarationRows("ZEL209.DBF", kCpfA, " ").size(), 2u);
  EXPECT_EQ(declarationRows("ZEL309.DBF", kCpfA, " ").size(), 3u);
  EXPECT_FALSE(there(trab("PRA_J01.JNL")));
}

TEST_F(SaveSafety, AFullDiskAtAnyWriteSaysNotSavedAndKeepsTheOldDeclarationAndTheWorkCopies) {
  KillingEnv reference;
  ASSERT_EQ(saveInChild(reference, [] {}), 0);
  const Snapshot saved = snapshot();
  db::FaultEnv fault(db::posixEnv());
  // The tables left open through it are closed before it goes.
  struct Closing {
    ~Closing() {
      data::closeAllAreas();
      data::dataState().env = nullptr;
    }
  } closing;
  fault.writesOnly(true);
  int failedRuns = 0;
  for (long n = 1;; ++n) {
    SCOPED_TRACE("full disk at write " + std::to_string(n));
    restore();
    fault.clear();
    data::dataState().env = &fault;
    loadAndEdit();
    ui.log.clear();
    fault.resetCount();
    fault.failAt(n, db::Fault::kNoSpace);
    const StoreOutcome outcome = SALVATUDO(true);
    fault.clear();
    if (fault.failures() == 0) {
      EXPECT_EQ(outcome, StoreOutcome::kDone);
      EXPECT_EQ(snapshot(), saved);
      break;
    }
    EXPECT_FALSE(there(trab("PRA_J01.JNL"))) << ::testing::PrintToString(ui.log);
    if (outcome == StoreOutcome::kDone) {
      // The disk failed after the new declaration was whole: it was completed.
      EXPECT_EQ(snapshot(), saved);
      continue;
    }
    ++failedRuns;
    ASSERT_EQ(outcome, StoreOutcome::kFailed);
    EXPECT_TRUE(snapshot() == old) << ::testing::PrintToString(ui.log);
    EXPECT_FALSE(ui.lines("alert: " + std::string("A declaraçäo NÄO foi salva"_cp)).empty());
    // Still open, the edits still in the work copies.
    EXPECT_TRUE(declarationState().open);
    EXPECT_EQ(workCopyRows(2).records.size(), 3u);
    EXPECT_EQ(workCopyRows(6).records.size(), 1u);
    EXPECT_DOUBLE_EQ(declarationState().I5_10, 123.45);
    if (HasFailure()) return;
  }
  EXPECT_GT(failedRuns, 10);
}

TEST_F(SaveSafety, TwoTerminalsSavingBothActivitiesOfATaxpayerKeepBoth) {
  auto terminal = [&](const std::string& nusu, const std::string& atv, double line10) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    data::dataState().NUSU = nusu;
    bool ok = data::ABERTURA(9) && load(kCpfA, atv) == StoreOutcome::kDone;
    if (ok) {
      declarationState().I5_10 = line10;
      declarationState().I4_04 = line10 / 10;
      appendTo(copy(2), {{"I2_01", Value("TERMINAL " + nusu)}});
      ok = !::testing::Test::HasFailure() && SALVATUDO(true) == StoreOutcome::kDone;
    }
    ::_exit(ok ? 0 : 1);
  };
  const pid_t brazil = terminal("01", " ", 100);
  const pid_t abroad = terminal("02", "X", 200);
  for (pid_t p : {brazil, abroad}) {
    int st = 0;
    ASSERT_EQ(::waitpid(p, &st, 0), p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }
  EXPECT_EQ(declarationRows("ZEL109.DBF", kCpfA, " ").at(0)["I5_10"], "100.00");
  EXPECT_EQ(declarationRows("ZEL109.DBF", kCpfA, "X").at(0)["I5_10"], "200.00");
  EXPECT_EQ(declarationRows("ZEL209.DBF", kCpfA, " ").size(), 3u);
  EXPECT_EQ(declarationRows("ZEL209.DBF", kCpfA, "X").size(), 2u);
  auto reg = stored("ZEL909.DBF");
  ASSERT_EQ(reg.size(), 2u);
  EXPECT_EQ(reg[1]["PREJU_BR"], "10.00");
  EXPECT_EQ(reg[1]["PREJU_EX"], "20.00");
  expectSoundFiles();
}

}  // namespace
}  // namespace zel::declaration
