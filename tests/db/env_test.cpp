// The Env implementations: the in-memory one must lock exactly as the POSIX
// one does, and the fault injector must fail the calls it is told to.
#include <gtest/gtest.h>

#include "db_test_util.h"
#include "platform/db/fault_env.h"
#include "platform/db/whole_file.h"

namespace zel::db::test {
namespace {

// Each test runs twice, once per parameter value: true gives a fresh in-memory Env owned through
// `mem`, false the process-wide POSIX Env working inside a scratch directory. The same
// expectations must therefore hold for both.
class EnvParity : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      mem = makeMemEnv();
      env = mem.get();
      // The in-memory Env takes bare names, so paths get no prefix; the POSIX case prefixes every
      // name with the scratch directory's path from dir.file("").
      root = "";
    } else {
      env = &posixEnv();
      root = dir.file("");
    }
  }
  // Opens `root + name` and creates it by default. On failure the status is reported as a
  // non-fatal expectation and null comes back.
  std::unique_ptr<File> open(const std::string& name, bool create = true) {
    OpenOptions o;
    o.create = create;
    auto f = env->open(root + name, o);
    EXPECT_TRUE(f.ok()) << f.status();
    return f.ok() ? std::move(f).value() : nullptr;
  }
  ScratchDir dir;
  std::unique_ptr<Env> mem;
  Env* env = nullptr;
  std::string root;
};

// Two handles on one file in one process must see each other's byte-range locks as another
// owner's. Shared with shared coexists, exclusive refuses any other handle, and a handle may
// convert its own lock either way.
TEST_P(EnvParity, LocksBetweenHandles) {
  auto a = open("L.DBF"), b = open("L.DBF");
  // An offset beyond any 32-bit position, which must lock and conflict like a small one.
  constexpr uint64_t kFar = 0x7fffffff00000001ULL;
  using K = LockKind;
  EXPECT_TRUE(a->lock(100, 1, K::kShared).ok());
  EXPECT_TRUE(b->lock(100, 1, K::kShared).ok());
  // Both a and b share byte 100, so b's upgrade is refused at once with a Locked status rather
  // than waiting.
  EXPECT_TRUE(b->lock(100, 1, K::kExclusive).isLocked());
  EXPECT_TRUE(a->unlock(100, 1).ok());
  EXPECT_TRUE(b->lock(100, 1, K::kExclusive).ok());  // upgrade once alone
  EXPECT_TRUE(a->lock(100, 1, K::kShared).isLocked());
  // Asking for shared on a range b holds exclusive converts it in place, which is what lets a's
  // shared request on the next line through.
  EXPECT_TRUE(b->lock(100, 1, K::kShared).ok());     // and down again
  EXPECT_TRUE(a->lock(100, 1, K::kShared).ok());

  // A range, partly released, keeps the rest.
  EXPECT_TRUE(a->lock(1000, 10, K::kExclusive).ok());
  // Unlocking the middle of a's exclusive 1000..1009 splits it. 1003 and 1004 become free, while
  // 1000..1002 and 1005..1009 stay with a.
  EXPECT_TRUE(a->unlock(1003, 2).ok());
  EXPECT_TRUE(b->lock(1003, 2, K::kExclusive).ok());
  // 1002 and 1009 are the edges of a's remaining pieces, so they are refused. 1010 lies one past
  // the original length of 10 and is free.
  EXPECT_TRUE(b->lock(1002, 1, K::kExclusive).isLocked());
  EXPECT_TRUE(b->lock(1009, 1, K::kExclusive).isLocked());
  EXPECT_TRUE(b->lock(1010, 1, K::kExclusive).ok());
  // isLockedByOther asks whether a different handle holds a lock conflicting with the given kind.
  // From b, a's exclusive lock on 1000 counts; from a, its own lock does not.
  auto other = b->isLockedByOther(1000, 1, K::kShared);
  ASSERT_TRUE(other.ok());
  EXPECT_TRUE(*other);
  EXPECT_FALSE(*a->isLockedByOther(1000, 1, K::kShared));  // its own lock

  EXPECT_TRUE(a->lock(kFar, 1, K::kExclusive).ok());
  EXPECT_TRUE(b->lock(kFar, 1, K::kShared).isLocked());

  // A third handle opened and closed leaves a's locks alone; closing a
  // drops them all.
  { auto c = open("L.DBF"); }
  // c was opened and destroyed on the same file, yet a's lock on 1000 must still refuse b. With
  // raw fcntl locks, closing any descriptor of the file drops all the process's locks on it.
  EXPECT_TRUE(b->lock(1000, 1, K::kShared).isLocked());
  // Destroying a releases every lock it held, the far one included, so b's exclusive requests
  // below succeed.
  a.reset();
  EXPECT_TRUE(b->lock(1000, 1, K::kExclusive).ok());
  EXPECT_TRUE(b->lock(kFar, 1, K::kExclusive).ok());
}

// Open marks are a whole-file state kept apart from byte ranges. Each case marks with a, then
// tries b, and only a shared mark followed by a shared mark may coexist.
TEST_P(EnvParity, OpenMarksBetweenHandles) {
  using K = LockKind;
  struct Case {
    K first, second;
    bool secondMarks;
  } cases[] = {
      {K::kShared, K::kShared, true},
      {K::kShared, K::kExclusive, false},
      {K::kExclusive, K::kShared, false},
      {K::kExclusive, K::kExclusive, false},
  };
  for (const Case& c : cases) {
    auto name = [](K k) { return k == K::kShared ? "shared" : "exclusive"; };
    SCOPED_TRACE(std::string(name(c.first)) + " then " + name(c.second));
    auto a = open("M.DBF"), b = open("M.DBF"), probe = open("M.DBF");
    ASSERT_TRUE(a->markOpen(c.first).ok());
    // A handle can be marked only once; a second markOpen on it is an invalid argument even with
    // the same kind.
    EXPECT_EQ(a->markOpen(c.first).code(), StatusCode::kInvalidArgument);  // once a handle
    Status second = b->markOpen(c.second);
    EXPECT_EQ(second.ok(), c.secondMarks) << second;
    if (!c.secondMarks) {
      EXPECT_TRUE(second.isLocked()) << second;
    }

    // The kind is the one the asker would want. Asking for kShared conflicts only with an
    // exclusive mark, while asking for kExclusive conflicts with any mark. So in the
    // shared-then-shared case, exclusiveHeld is false and anyHeld is true.
    auto exclusiveHeld = probe->isMarkedOpenByOther(K::kShared);
    auto anyHeld = probe->isMarkedOpenByOther(K::kExclusive);
    ASSERT_TRUE(exclusiveHeld.ok() && anyHeld.ok());
    EXPECT_EQ(*exclusiveHeld, c.first == K::kExclusive);
    EXPECT_TRUE(*anyHeld);
    // Querying from a handle that holds a mark itself is refused as an invalid argument, which is
    // why probe, which never marked, does the asking.
    EXPECT_EQ(a->isMarkedOpenByOther(K::kShared).status().code(), StatusCode::kInvalidArgument);

    // Marks and byte-range locks do not meet.
    EXPECT_TRUE(b->lock(0, 100, K::kExclusive).ok());

    // Closing the marked handles frees the file; the probes left nothing.
    a.reset();
    b.reset();
    auto d = open("M.DBF");
    // probe is still open here, so this exclusive mark succeeds only if its two queries took no
    // mark.
    EXPECT_TRUE(d->markOpen(K::kExclusive).ok());
  }
}

TEST_P(EnvParity, FilesAndFolders) {
  auto f = open("F.DBF");
  // Three bytes written at offset 10 extend the file to 13, and bytes 0..9 read back as zeros.
  ASSERT_TRUE(f->write(10, "abc").ok());
  EXPECT_EQ(*f->size(), 13u);
  char buf[8];
  size_t got = 0;
  // Only 5 bytes lie past offset 8 (13 - 8), so got is 5: two gap zeros and then "abc". A short
  // read at the end is ok, not an error.
  ASSERT_TRUE(f->read(8, 8, buf, &got).ok());
  EXPECT_EQ(std::string(buf, got), std::string("\0\0abc", 5));  // short at the end
  ASSERT_TRUE(f->truncate(11).ok());
  EXPECT_EQ(*f->size(), 11u);
  // Without create, opening a missing file is NotFound. With mustNotExist, opening an existing
  // file is Exists.
  EXPECT_TRUE(env->open(root + "NONE.DBF", OpenOptions{}).status().isNotFound());
  OpenOptions excl;
  excl.mustNotExist = true;
  EXPECT_EQ(env->open(root + "F.DBF", excl).status().code(), StatusCode::kExists);
  EXPECT_TRUE(env->rename(root + "F.DBF", root + "G.DBF").ok());
  EXPECT_FALSE(env->exists(root + "F.DBF"));
  EXPECT_EQ(readFile(*env, root + "G.DBF").size(), 11u);
  ASSERT_TRUE(env->createDirectory(root + "sub").ok());
  EXPECT_TRUE(env->isDirectory(root + "sub"));
  // The listing holds bare names, and they are sorted here because their order is not relied on.
  auto names = env->list(GetParam() ? "" : dir.file(""));
  ASSERT_TRUE(names.ok());
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"G.DBF", "sub"}));
  EXPECT_TRUE(env->remove(root + "G.DBF").ok());
  // A second remove of the same name reports NotFound rather than success.
  EXPECT_TRUE(env->remove(root + "G.DBF").isNotFound());
  EXPECT_TRUE(env->syncDirectory(GetParam() ? "" : dir.file("sub")).ok());
}

TEST(PosixEnvDirectories, SyncingAMissingDirectoryFails) {
  ScratchDir dir;
  // The POSIX Env reports a failed directory sync on a missing path instead of passing it over.
  EXPECT_FALSE(posixEnv().syncDirectory(dir.file("missing")).ok());
}

// A whole file's new name is forced to disk after the rename, and a
// directory sync that fails is reported, not taken for done.
TEST(WholeFile, ForcesTheDirectoryAfterTheRename) {
  // Records each rename's target and each directory sync in call order, then passes the call
  // through to the wrapped Env.
  class Recording : public EnvWrapper {
   public:
    using EnvWrapper::EnvWrapper;
    Status rename(const std::string& from, const std::string& to) override {
      calls.push_back("rename " + to);
      return EnvWrapper::rename(from, to);
    }
    Status syncDirectory(const std::string& d) override {
      calls.push_back("sync " + d);
      return EnvWrapper::syncDirectory(d);
    }
    std::vector<std::string> calls;
  };
  ScratchDir dir;
  const std::string path = dir.file("J.JNL");
  // The directory containing the file, up to the last slash, is the one that must be synced after
  // the rename.
  const std::string folder = path.substr(0, path.rfind('/'));
  Recording rec(posixEnv());
  // Only renames and directory syncs are recorded, so the expected list pins both their order and
  // that each happens exactly once.
  ASSERT_TRUE(replaceWholeFile(rec, path, "one").ok());
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"rename " + path, "sync " + folder}));

  FaultEnv fe(posixEnv());
  fe.resetCount();
  // Fails the n-th counted call for n = 1, 2, and so on. A run with no failure means n is past the
  // write's last call, so every call has been made to fail once, and each such run must report an
  // error.
  for (long n = 1;; ++n) {
    fe.failAt(n);
    const Status s = replaceWholeFile(fe, path, "two");
    if (fe.failures() == 0) break;
    fe.resetCount();
    EXPECT_FALSE(s.ok()) << "call " << n << " failed and the write said done";
  }
  // The final run had no injected failure and completed, so the file must hold its text.
  fe.clear();
  EXPECT_EQ(*readWholeFile(posixEnv(), path), "two");
}

// Names each EnvParity instance Mem for true and Posix for false.
INSTANTIATE_TEST_SUITE_P(MemAndPosix, EnvParity, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Mem" : "Posix"; });

// On a network file system the mark is left out (it would be a lock over
// every byte there); the byte-range locks stay as they are.
TEST(PosixEnvMarks, LeftOutOnlyOnNetworkFileSystems) {
  ScratchDir dir;
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network" : "local");
    std::vector<int> asked;
    // The callback is asked, per descriptor, whether the file sits on a network file system. It
    // records each fd it is asked about and answers `network`.
    auto env = makePosixEnv([&](int fd) {
      asked.push_back(fd);
      return network;
    });
    OpenOptions o;
    o.create = true;
    auto a = env->open(dir.file("N.DBF"), o), b = env->open(dir.file("N.DBF"), o);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_TRUE((*a)->markOpen(LockKind::kExclusive).ok());
    // Locally the second exclusive mark is refused. When the file is reported as networked, marks
    // are left out, so the second one succeeds.
    EXPECT_EQ((*b)->markOpen(LockKind::kExclusive).ok(), network);
    EXPECT_FALSE(asked.empty());

    // A handle of the real Env sees the mark only where it was taken.
    auto other = posixEnv().open(dir.file("N.DBF"), OpenOptions{});
    ASSERT_TRUE(other.ok());
    auto held = (*other)->isMarkedOpenByOther(LockKind::kShared);
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(*held, !network);

    // Byte-range locks conflict in both modes.
    EXPECT_TRUE((*a)->lock(5, 1, LockKind::kExclusive).ok());
    EXPECT_TRUE((*b)->lock(5, 1, LockKind::kShared).isLocked());
  }
}

TEST(FaultEnv, FailsTheChosenCalls) {
  auto mem = makeMemEnv();
  FaultEnv fe(*mem);
  OpenOptions o;
  o.create = true;
  auto f = fe.open("F", o);
  ASSERT_TRUE(f.ok());
  fe.resetCount();
  fe.failAt(2);
  // The open came before resetCount, so this write is counted as call 1 and the next write as call
  // 2.
  EXPECT_TRUE((*f)->write(0, "aaaa").ok());
  EXPECT_TRUE((*f)->write(0, "bbbb").isIOError());
  EXPECT_TRUE((*f)->write(0, "cccc").ok());  // transient: once only
  EXPECT_EQ(readFile(*mem, "F"), "cccc");

  fe.resetCount();
  // With the third argument true, the fault persists from call 2 onward. The sync is call 1, and
  // both the write and the truncate fail.
  fe.failAt(2, Fault::kNoSpace, true);
  EXPECT_TRUE((*f)->sync().ok());
  Status s = (*f)->write(0, "dddd");
  EXPECT_NE(s.message().find("no space"), std::string::npos);
  EXPECT_TRUE((*f)->truncate(0).isIOError());  // persistent
  EXPECT_EQ(fe.failures(), 2);

  fe.resetCount();
  fe.failAt(1, Fault::kShortWrite);
  EXPECT_TRUE((*f)->write(0, "wxyz").isIOError());
  // The failed truncate left "cccc". A short write of "wxyz" puts only its first two bytes over
  // that and still reports an I/O error.
  EXPECT_EQ(readFile(*mem, "F"), "wxcc");  // half the bytes landed

  fe.resetCount();
  fe.writesOnly(true);
  // With writesOnly set, reads are not counted, so the write below is call 1.
  fe.failAt(1);
  size_t got = 0;
  char b[4];
  EXPECT_TRUE((*f)->read(0, 4, b, &got).ok());  // reads are not counted
  EXPECT_TRUE((*f)->write(0, "q").isIOError());
  fe.clear();
  EXPECT_TRUE((*f)->write(0, "q").ok());
}

}  // namespace
}  // namespace zel::db::test
