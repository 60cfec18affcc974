// Sharing between real processes (fork): record and file locks, shared and
// exclusive opens, concurrent appends, and a writer killed mid-append.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "child_process.h"
#include "db_test_util.h"
#include "platform/db/bulk.h"
#include "platform/db/table.h"

namespace zel::db::test {
namespace {

// Exit codes a child hands back to the parent. kLockedOut is kept apart from kOpenFailed so that
// an open refused by a lock can be told from any other failure.
enum ChildResult { kOk = 0, kOpenFailed = 2, kLockedOut = 3, kFailed = 4 };

class MultiProcessTest : public ::testing::Test {
 protected:
  // Each test gets a fresh scratch directory holding a table with two character fields and three
  // blank records.
  void SetUp() override {
    path = dir.file("ZEL909.DBF");
    ASSERT_TRUE(Table::create(posixEnv(), path, {{"CPF", 'C', 11, 0}, {"NOME", 'C', 20, 0}}).ok());
    auto t = openTable(posixEnv(), path);
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(t->appendBlank().ok());
  }
  ScratchDir dir;
  std::string path;
};

TEST_F(MultiProcessTest, RecordLockRefusedToOthersUntilReleased) {
  Channel ready, go;
  // The child holds record 2 while the parent probes. ready tells the parent the lock is in place,
  // and go keeps the child, and so its lock, alive until the parent is done.
  pid_t child = spawn([&] {
    auto t = Table::open(posixEnv(), path, OpenMode::kShared);
    if (!t.ok() || !(*t)->lockRecord(2).ok()) return kFailed;
    // Opening and closing the file elsewhere in this process must not drop
    // the lock (the classic POSIX-lock pitfall).
    { auto other = Table::open(posixEnv(), path, OpenMode::kShared); }
    { auto raw = posixEnv().open(path, OpenOptions{}); }
    ready.send('L');
    go.receive();
    return kOk;
  });
  ASSERT_EQ(ready.receive(), 'L');
  auto t = openTable(posixEnv(), path, OpenMode::kShared);
  // Another process's record lock is refused at once with Locked. Record 3 is free, and a
  // whole-file lock conflicts with the held record.
  EXPECT_TRUE(t->lockRecord(2).isLocked());
  EXPECT_TRUE(t->lockRecord(3).ok());
  EXPECT_TRUE(t->lockFile().isLocked());
  ASSERT_TRUE(t->goTo(2).ok());
  EXPECT_FALSE(t->put("NOME", Value("x")).ok());
  go.send('G');
  EXPECT_EQ(exitCode(child), kOk);
  // Once the child has exited, the parent can lock record 2 and write to it.
  EXPECT_TRUE(t->lockRecord(2).ok());  // the dead holder's lock is gone
  EXPECT_TRUE(t->put("NOME", Value("x")).ok());
}

TEST_F(MultiProcessTest, FileLockStopsAnotherProcessAppending) {
  Channel ready, go;
  pid_t child = spawn([&] {
    auto t = Table::open(posixEnv(), path, OpenMode::kShared);
    if (!t.ok() || !(*t)->lockFile().ok()) return kFailed;
    ready.send('F');
    go.receive();
    return kOk;
  });
  ASSERT_EQ(ready.receive(), 'F');
  auto t = openTable(posixEnv(), path, OpenMode::kShared);
  // While the child holds the file lock, an append is refused with Locked and the count stays at
  // the set-up's 3. After the child exits, the append lands as record 4.
  EXPECT_TRUE(t->appendBlank().isLocked());
  EXPECT_TRUE(t->lockRecord(1).isLocked());
  EXPECT_EQ(t->recordCount(), 3u);
  go.send('G');
  EXPECT_EQ(exitCode(child), kOk);
  ASSERT_TRUE(t->appendBlank().ok());
  EXPECT_EQ(t->recno(), 4u);
}

TEST_F(MultiProcessTest, ExclusiveAndSharedOpensAcrossProcesses) {
  // Each attempt runs in a fresh child. Its exit code says whether the open succeeded, was refused
  // by a lock, or failed for another reason.
  auto tryOpen = [&](OpenMode mode) {
    return spawn([&, mode] {
      auto t = Table::open(posixEnv(), path, mode);
      if (t.ok()) return kOk;
      return t.status().isLocked() ? kLockedOut : kOpenFailed;
    });
  };
  {
    auto shared = openTable(posixEnv(), path, OpenMode::kShared);
    EXPECT_EQ(exitCode(tryOpen(OpenMode::kExclusive)), kLockedOut);
    EXPECT_EQ(exitCode(tryOpen(OpenMode::kShared)), kOk);
  }
  {
    auto exclusive = openTable(posixEnv(), path, OpenMode::kExclusive);
    EXPECT_EQ(exitCode(tryOpen(OpenMode::kShared)), kLockedOut);
    EXPECT_EQ(exitCode(tryOpen(OpenMode::kExclusive)), kLockedOut);
  }
  // With both scoped tables closed, an exclusive open succeeds, so closing released their marks.
  EXPECT_EQ(exitCode(tryOpen(OpenMode::kExclusive)), kOk);
}

// Two writer processes each append 150 records. Writer 1's seventh key (i = 7) is "10000000007".
// Each writer retries whenever the other holds a lock, and afterwards the index must list every
// record once.
TEST_F(MultiProcessTest, ConcurrentAppendsLoseNoRecord) {
  {
    auto t = openTable(posixEnv(), path);
    // The index is built before the writers start, so both must keep it up to date as they append.
    ASSERT_TRUE(t->createIndex(dir.file("ZEL909.NTX"), "CPF").ok());
  }
  constexpr int kWriters = 2, kEach = 150;
  std::vector<pid_t> kids;
  for (int w = 0; w < kWriters; ++w) {
    kids.push_back(spawn([&, w] {
      auto t = Table::open(posixEnv(), path, OpenMode::kShared);
      if (!t.ok() || !(*t)->attachIndex(dir.file("ZEL909.NTX")).ok()) return kOpenFailed;
      for (int i = 0; i < kEach; ++i) {
        char cpf[24];
        std::snprintf(cpf, sizeof cpf, "%d%010d", w + 1, i);
        // retry repeats only Locked results, sleeping 100 µs between tries up to 20000 times. Any
        // other failure ends the child with kFailed.
        if (!retry([&] { return (*t)->appendBlank(); }).ok()) return kFailed;
        if (!retry([&] { return (*t)->put("CPF", Value(cpf)); }).ok()) return kFailed;
        if (!(*t)->unlockAll().ok()) return kFailed;
      }
      return kOk;
    }));
  }
  for (pid_t k : kids) EXPECT_EQ(exitCode(k), kOk);

  auto t = openTable(posixEnv(), path);
  // The 3 set-up records plus 2 × 150 appended gives 303.
  EXPECT_EQ(t->recordCount(), 3u + kWriters * kEach);
  ASSERT_TRUE(t->attachIndex(dir.file("ZEL909.NTX")).ok());
  std::vector<std::string> inKeyOrder;
  ASSERT_TRUE(t->goTop().ok());
  while (!t->eof()) {
    inKeyOrder.push_back(t->text("CPF"));
    ASSERT_TRUE(t->skip().ok());
  }
  // Every key of writer 1 starts with '1' and sorts before writer 2's keys, and the zero-padded
  // counter sorts numerically. So the expected order is simply the order of generation after the
  // blanks.
  std::vector<std::string> want = {"", "", ""};  // the three blank rows of the set-up
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kEach; ++i) {
      char cpf[24];
      std::snprintf(cpf, sizeof cpf, "%d%010d", w + 1, i);
      want.push_back(cpf);
    }
  EXPECT_EQ(inKeyOrder, want);  // every record once, in key order
  // The file length must be the header, every record, and exactly one more byte, leaving no
  // partial or extra record.
  EXPECT_EQ(readFile(posixEnv(), path).size(),
            static_cast<size_t>(t->headerSize() + t->recordCount() * t->recordSize() + 1));
}

// Memos placed at the same time by two processes never share blocks.
TEST_F(MultiProcessTest, ConcurrentMemoWritesKeepTheirOwnBlocks) {
  std::string memoPath = dir.file("HELP.DBF");
  ASSERT_TRUE(Table::create(posixEnv(), memoPath, {{"TEXTO", 'M', 10, 0}}).ok());
  constexpr uint32_t kRecords = 200;
  {
    auto t = openTable(posixEnv(), memoPath);
    for (uint32_t r = 0; r < kRecords; ++r) ASSERT_TRUE(t->appendBlank().ok());
  }
  // Each round is longer than the last, so every write takes new blocks.
  auto textFor = [](uint32_t recno, int round) {
    // Rounds 0, 1 and 2 give 100, 620 and 1140 repeated letters followed by the record number. For
    // example, record 3 in round 1 is 620 'd's followed by "3".
    return std::string(100 + 520 * static_cast<size_t>(round), static_cast<char>('a' + recno % 26)) +
           std::to_string(recno);
  };
  std::vector<pid_t> kids;
  Channel start;
  for (uint32_t w = 0; w < 2; ++w) {
    kids.push_back(spawn([&, w] {
      auto t = Table::open(posixEnv(), memoPath, OpenMode::kShared);
      if (!t.ok()) return kOpenFailed;
      // Each child blocks until the parent sends a byte, so their writes start together.
      start.receive();  // both at once
      for (int round = 0; round < 3; ++round)
        for (uint32_t r = 1 + w; r <= kRecords; r += 2) {  // odd records to one, even to the other
          if (!(*t)->goTo(r).ok() || !(*t)->lockRecord().ok()) return kFailed;
          if (!retry([&] { return (*t)->put("TEXTO", Value(textFor(r, round))); }).ok()) return kFailed;
        }
      return kOk;
    }));
  }
  start.send('1');
  start.send('2');
  for (pid_t k : kids) EXPECT_EQ(exitCode(k), kOk);
  auto t = openTable(posixEnv(), memoPath);
  for (uint32_t r = 1; r <= kRecords; ++r) {
    ASSERT_TRUE(t->goTo(r).ok());
    auto v = t->get("TEXTO");
    ASSERT_TRUE(v.ok()) << v.status();
    // Each record must read back its round-2 text. Blocks handed to both writers would let one
    // text overwrite the other's.
    EXPECT_EQ(v->text(), textFor(r, 2)) << "record " << r;
  }
}

// The same table is reused for both rounds, so `start` is read afresh each time.
TEST_F(MultiProcessTest, WriterKilledMidAppendLeavesATableThatOpens) {
  for (int ackBeforeKill : {40, 150}) {
    SCOPED_TRACE(ackBeforeKill);
    uint32_t start;
    {
      auto t = openTable(posixEnv(), path, OpenMode::kShared);
      start = t->recordCount();
    }
    Channel acks;
    pid_t child = spawn([&] {
      auto t = Table::open(posixEnv(), path, OpenMode::kShared);
      if (!t.ok()) return kOpenFailed;
      for (int i = 1;; ++i) {
        if (!(*t)->appendBlank().ok()) return kFailed;
        if (!(*t)->put("CPF", Value(std::to_string((*t)->recno()))).ok()) return kFailed;
        // The ack is sent only after the value is written, so the first ackBeforeKill records past
        // start are complete.
        acks.send('+');
      }
    });
    for (int i = 0; i < ackBeforeKill; ++i) ASSERT_EQ(acks.receive(), '+');
    kill(child, SIGKILL);
    // A child ended by a signal reports 128 plus the signal number, here 128 + 9 = 137.
    EXPECT_EQ(exitCode(child), 128 + SIGKILL);

    auto t = openTable(posixEnv(), path, OpenMode::kShared);
    ASSERT_TRUE(t);
    uint32_t n = t->recordCount();
    // n can exceed start + ackBeforeKill by the records appended after the last ack read.
    EXPECT_GE(n, start + ackBeforeKill);
    for (uint32_t r = start + 1; r <= n; ++r) {
      ASSERT_TRUE(t->goTo(r).ok());
      // The last record may have been appended without its value.
      if (r < n || !t->text("CPF").empty()) {
        EXPECT_EQ(t->text("CPF"), std::to_string(r));
      }
    }
    ASSERT_TRUE(t->appendBlank().ok());
    EXPECT_EQ(t->recno(), n + 1);
    // After one more append, the length must still be the header, n + 1 records and one more byte.
    EXPECT_EQ(readFile(posixEnv(), path).size(),
              static_cast<size_t>(t->headerSize() + (n + 1) * t->recordSize() + 1));
  }
}

// An Env whose process dies (as if killed) just before its n-th write,
// truncate, sync or rename.
class DyingEnv : public EnvWrapper {
 public:
  // left_ counts down the calls still allowed. Removes count as well as writes, truncates, syncs
  // and renames, and the n-th call exits before it reaches the real Env.
  DyingEnv(Env& target, long n) : EnvWrapper(target), left_(n) {}
  void tick() {
    // _exit runs no destructors, so none of the table's closing steps happen. The kOk exit code is
    // how the parent tells that the process died.
    if (--left_ == 0) _exit(kOk);
  }
  Result<std::unique_ptr<File>> open(const std::string& path, const OpenOptions& o) override {
    auto f = target().open(path, o);
    if (!f.ok()) return f.status();
    // Each opened file is wrapped so its calls count against the same budget as the Env's own
    // calls.
    return std::unique_ptr<File>(new Dying(*this, std::move(f).value()));
  }
  Status remove(const std::string& p) override { tick(); return target().remove(p); }
  Status rename(const std::string& a, const std::string& b) override { tick(); return target().rename(a, b); }

 private:
  class Dying : public FileWrapper {
   public:
    Dying(DyingEnv& env, std::unique_ptr<File> f) : FileWrapper(std::move(f)), env_(env) {}
    Status write(uint64_t off, std::string_view d) override { env_.tick(); return target().write(off, d); }
    Status truncate(uint64_t len) override { env_.tick(); return target().truncate(len); }
    Status sync() override { env_.tick(); return target().sync(); }

   private:
    DyingEnv& env_;
  };
  long left_;
};

// A process dies before each write of an operation in turn; the table it
// leaves opens, its memos read, and a rebuild makes its index agree.
TEST(CrashPoints, EveryWriteOfAnOperation) {
  struct Op {
    const char* name;
    OpenMode mode;
    std::function<Status(Table&)> run;
  } ops[] = {
      {"append with key and memo", OpenMode::kShared,
       [](Table& t) {
         ZEL_RETURN_IF_ERROR(t.appendBlank());
         ZEL_RETURN_IF_ERROR(t.put("CPF", Value("0")));
         return t.put("OBS", Value(std::string(1500, 'n')));
       }},
      {"pack", OpenMode::kExclusive, [](Table& t) { return pack(t); }},
      {"zap", OpenMode::kExclusive, [](Table& t) { return zap(t); }},
  };
  for (const Op& op : ops) {
    bool finished = false;
    int deaths = 0;
    // The death moves one counted call later on each run until the operation finishes without
    // dying; 100 caps the sweep.
    for (long n = 1; !finished && n < 100; ++n) {
      SCOPED_TRACE(std::string(op.name) + ", dying before write " + std::to_string(n));
      ScratchDir dir;
      const std::string path = dir.file("T.DBF"), ntx = dir.file("T.NTX");
      // A fresh directory on every run restores the same start: keys "3", "1" and "2" with
      // 600-character memos of their digit, record 2 marked deleted, and an index on CPF.
      ASSERT_TRUE(Table::create(posixEnv(), path, {{"CPF", 'C', 11, 0}, {"OBS", 'M', 10, 0}}).ok());
      {
        auto t = openTable(posixEnv(), path);
        for (const char* c : {"3", "1", "2"}) {
          ASSERT_TRUE(t->appendBlank().ok());
          ASSERT_TRUE(t->put("CPF", Value(c)).ok());
          ASSERT_TRUE(t->put("OBS", Value(std::string(600, c[0]))).ok());
        }
        ASSERT_TRUE(t->goTo(2).ok());
        ASSERT_TRUE(t->markDeleted().ok());
        ASSERT_TRUE(t->createIndex(ntx, "CPF").ok());
      }
      pid_t child = spawn([&] {
        DyingEnv dying(posixEnv(), n);
        auto t = Table::open(dying, path, op.mode);
        if (!t.ok() || !(*t)->attachIndex(ntx).ok()) return kOpenFailed;
        if (!op.run(**t).ok()) return kFailed;
        (void)(*t)->close();
        // kOk is already taken by DyingEnv's exit, so a different code marks a run that finished.
        return kLockedOut;  // ran to the end without dying
      });
      int code = exitCode(child);
      // Any other code means the open, the index attach or the operation failed outright.
      ASSERT_TRUE(code == kOk || code == kLockedOut) << code;
      finished = code == kLockedOut;
      deaths += code == kOk;

      auto t = Table::open(posixEnv(), path, OpenMode::kExclusive);
      ASSERT_TRUE(t.ok()) << t.status();
      uint32_t count = (*t)->recordCount();
      // The count is 3 when untouched, 4 after the append, 2 once pack drops the deleted record,
      // and 0 after zap.
      EXPECT_TRUE(count == 0 || count == 2 || count == 3 || count == 4) << count;
      std::vector<std::string> cpfs;
      for (uint32_t r = 1; r <= count; ++r) {
        ASSERT_TRUE((*t)->goTo(r).ok());
        auto memo = (*t)->get("OBS");
        ASSERT_TRUE(memo.ok()) << memo.status();  // never a pointer to unwritten blocks
        std::string cpf = (*t)->text("CPF");
        // Blank keys and the append's "0" have no set-up memo to compare against.
        if (!cpf.empty() && cpf != "0") {
          EXPECT_EQ(memo->text(), std::string(600, cpf[0]));
        }
        cpfs.push_back(cpf);
      }
      // A failed attach, or a walk that misses records, leads to a rebuild from the table. Either
      // way the walk must then cover every record in key order.
      if (Status s = (*t)->attachIndex(ntx); !s.ok() || walk(**t).size() != count) {
        (*t)->clearIndexes();
        ASSERT_TRUE((*t)->createIndex(ntx, "CPF").ok());
      }
      std::vector<uint32_t> order = walk(**t);
      EXPECT_EQ(order.size(), count);
      std::vector<std::string> keys;
      // cpfs is indexed from 0, while record numbers start at 1.
      for (uint32_t r : order) keys.push_back(cpfs[r - 1]);
      EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    }
    EXPECT_TRUE(finished) << op.name;
    // At least three runs must have died.
    EXPECT_GE(deaths, 3) << op.name;  // the sweep really stopped the operation midway
  }
}

}  // namespace
}  // namespace zel::db::test
