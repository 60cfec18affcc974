// The engine beside another xBase program on the same files at the same
// moment (other_engine.h stands in for it), and beside itself: memos
// appended by both never share a block, and each side's opens refuse the
// other's where they must, on local disks; on network file systems only
// the engine's own open lock remains.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "child_process.h"
#include "db_test_util.h"
#include "other_engine.h"
#include "platform/db/bulk.h"
#include "platform/db/table.h"
#include "tools/subprocess.h"

namespace zel::db::test {
namespace {

using tools::testing::RunResult;
using tools::testing::zeldbf;

// Exit codes of the child processes.
constexpr int kOk = 0, kInUse = 3, kFailed = 4;

const std::vector<FieldDef> kNotes = {{"TAG", 'C', 12, 0}, {"TEXTO", 'M', 10, 0}};

std::string tagOf(int writer, int row) {
  char tag[16];
  std::snprintf(tag, sizeof tag, "w%d r%04d", writer, row);
  return tag;
}

// Memos of one to four blocks, each naming its row all along.
std::string memoOf(const std::string& tag) {
  size_t row = std::stoul(tag.substr(4));
  std::string text;
  while (text.size() < 60 + (row * 397) % 1800) text += tag + ";";
  return text;
}

enum class Side { kEngine, kOther };
const char* nameOf(Side s) { return s == Side::kEngine ? "engine" : "other engine"; }

int appendAsEngine(const std::string& path, int writer, int rows) {
  auto t = Table::open(posixEnv(), path, OpenMode::kShared);
  if (!t.ok()) return kFailed;
  for (int i = 0; i < rows; ++i) {
    std::string tag = tagOf(writer, i);
    if (!retry([&] { return (*t)->appendBlank(); }).ok()) return kFailed;
    if (!(*t)->put("TAG", Value(tag)).ok()) return kFailed;
    if (!retry([&] { return (*t)->put("TEXTO", Value(memoOf(tag))); }).ok()) return kFailed;
    if (!(*t)->unlockAll().ok()) return kFailed;
  }
  return kOk;
}

int appendAsOther(const std::string& path, int writer, int rows) {
  std::unique_ptr<OtherEngineTable> t;
  if (OtherEngineTable::open(path, memoPathFor(path), false, &t) != OtherEngineTable::Opened::kOk) return kFailed;
  for (int i = 0; i < rows; ++i) {
    std::string tag = tagOf(writer, i);
    uint32_t block = t->writeMemo(memoOf(tag));
    if (block == 0) return kFailed;
    tag.resize(12, ' ');
    uint32_t recno = t->append(" " + tag + memoPointer(block));
    if (recno == 0) return kFailed;
    t->unlockRecord(recno);
  }
  return kOk;
}

TEST(BesideAnotherEngine, ConcurrentAppendsWithMemosShareNoBlock) {
  constexpr int kRows = 300;
  const std::vector<Side> pairs[] = {{Side::kOther, Side::kEngine}, {Side::kEngine, Side::kEngine}};
  for (const auto& writers : pairs) {
    SCOPED_TRACE(std::string(nameOf(writers[0])) + " and " + nameOf(writers[1]));
    ScratchDir dir;
    const std::string path = dir.file("NOTES.DBF");
    ASSERT_TRUE(Table::create(posixEnv(), path, kNotes).ok());
    Channel start;
    std::vector<pid_t> kids;
    for (size_t w = 0; w < writers.size(); ++w) {
      kids.push_back(spawn([&, w] {
        if (start.receive() != 'g') return kFailed;  // both at once
        int writer = static_cast<int>(w);
        return writers[w] == Side::kEngine ? appendAsEngine(path, writer, kRows) : appendAsOther(path, writer, kRows);
      }));
    }
    for (size_t w = 0; w < writers.size(); ++w) start.send('g');
    for (pid_t k : kids) EXPECT_EQ(exitCode(k), kOk);

    auto t = openTable(posixEnv(), path, OpenMode::kShared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->recordCount(), writers.size() * kRows);
    std::set<std::string> tags;
    for (uint32_t r = 1; r <= t->recordCount(); ++r) {
      ASSERT_TRUE(t->goTo(r).ok());
      std::string tag = t->text("TAG");
      EXPECT_TRUE(tags.insert(tag).second) << tag << " twice";
      auto memo = t->get("TEXTO");
      ASSERT_TRUE(memo.ok()) << memo.status();
      EXPECT_EQ(memo->text(), memoOf(tag)) << "record " << r;  // whole, and its own
    }
    EXPECT_EQ(tags.size(), writers.size() * kRows);
    t.reset();
    RunResult check = zeldbf({"check", path});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(check.err.find("also used by"), std::string::npos) << check.err;
  }
}

// Opens a table as one side would, in a child process: kOk, kInUse or
// kFailed.
int openAs(Side side, const std::string& path, bool exclusive) {
  if (side == Side::kOther) {
    std::unique_ptr<OtherEngineTable> t;
    auto r = OtherEngineTable::open(path, "", exclusive, &t);
    return r == OtherEngineTable::Opened::kOk ? kOk : r == OtherEngineTable::Opened::kInUse ? kInUse : kFailed;
  }
  auto t = Table::open(posixEnv(), path, exclusive ? OpenMode::kExclusive : OpenMode::kShared);
  return t.ok() ? kOk : t.status().isLocked() ? kInUse : kFailed;
}

TEST(BesideAnotherEngine, OpensSeeEachOther) {
  ScratchDir dir;
  const std::string path = dir.file("T.DBF");
  ASSERT_TRUE(Table::create(posixEnv(), path, {{"K", 'C', 4, 0}}).ok());
  {
    auto t = openTable(posixEnv(), path);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(t->appendBlank().ok());
    ASSERT_TRUE(t->markDeleted().ok());
  }
  struct Case {
    Side holder;
    bool holdsExclusive;
    Side opener;
    bool opensExclusive;
    bool refused;
    const char* locksShows;  // what the table tool reports meanwhile
  } cases[] = {
      // The shared holder of the other engine also locks record 2.
      {Side::kOther, false, Side::kEngine, true, true, "opened by other processes: yes, shared"},
      {Side::kOther, false, Side::kEngine, false, false, "record locks: 2"},
      {Side::kOther, true, Side::kEngine, false, true, "opened by other processes: yes, exclusively"},
      {Side::kEngine, false, Side::kOther, true, true, "opened by other processes: yes, shared"},
      {Side::kEngine, false, Side::kOther, false, false, "opened by other processes: yes, shared"},
      {Side::kEngine, true, Side::kOther, false, true, "opened by other processes: yes, exclusively"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(nameOf(c.holder)) + (c.holdsExclusive ? " exclusive" : " shared") + ", then " +
                 nameOf(c.opener) + (c.opensExclusive ? " exclusive" : " shared"));
    Channel ready, done;
    pid_t holder = spawn([&] {
      std::unique_ptr<OtherEngineTable> other;
      std::unique_ptr<Table> engine;
      if (c.holder == Side::kOther) {
        if (OtherEngineTable::open(path, "", c.holdsExclusive, &other) != OtherEngineTable::Opened::kOk) return kFailed;
        if (!c.holdsExclusive && !other->lockRecord(2)) return kFailed;
      } else {
        auto t = Table::open(posixEnv(), path, c.holdsExclusive ? OpenMode::kExclusive : OpenMode::kShared);
        if (!t.ok()) return kFailed;
        engine = std::move(t).value();
      }
      ready.send('r');
      done.receive();
      return kOk;
    });
    ASSERT_EQ(ready.receive(), 'r');
    EXPECT_EQ(exitCode(spawn([&] { return openAs(c.opener, path, c.opensExclusive); })), c.refused ? kInUse : kOk);
    RunResult locks = zeldbf({"locks", path});
    EXPECT_NE(locks.out.find(c.locksShows), std::string::npos) << locks.out << locks.err;
    done.send('d');
    EXPECT_EQ(exitCode(holder), kOk);
  }
  // Nobody left: the table tool sees no open, and a pack runs.
  RunResult locks = zeldbf({"locks", path});
  EXPECT_NE(locks.out.find("opened by other processes: no"), std::string::npos) << locks.out;
  auto t = openTable(posixEnv(), path);
  ASSERT_TRUE(t);
  ASSERT_TRUE(pack(*t).ok());
  EXPECT_EQ(t->recordCount(), 2u);
}

// On a network file system the engine takes no flock (it would be a lock
// over every byte there): the other engine's opens are no longer seen,
// while the engine's own processes still exclude each other.
TEST(BesideAnotherEngine, OnNetworkFileSystemsOnlyTheOwnOpenLockRemains) {
  ScratchDir dir;
  const std::string path = dir.file("T.DBF");
  ASSERT_TRUE(Table::create(posixEnv(), path, {{"K", 'C', 4, 0}}).ok());
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network" : "local");
    auto env = makePosixEnv([network](int) { return network; });
    auto held = Table::open(*env, path, OpenMode::kShared);
    ASSERT_TRUE(held.ok()) << held.status();
    ASSERT_TRUE((*held)->lockRecord(1).ok());
    EXPECT_EQ(exitCode(spawn([&] { return openAs(Side::kOther, path, true); })), network ? kOk : kInUse);
    EXPECT_EQ(exitCode(spawn([&] {
                auto t = Table::open(*env, path, OpenMode::kExclusive);
                return t.ok() ? kOk : t.status().isLocked() ? kInUse : kFailed;
              })),
              kInUse);
    // Record locks keep meeting the other engine's.
    EXPECT_EQ(exitCode(spawn([&] {
                std::unique_ptr<OtherEngineTable> t;
                if (OtherEngineTable::open(path, "", false, &t) != OtherEngineTable::Opened::kOk) return kFailed;
                return t->lockRecord(1) ? kOk : t->lockRecord(2) ? kInUse : kFailed;
              })),
              kInUse);
  }
}

}  // namespace
}  // namespace zel::db::test
