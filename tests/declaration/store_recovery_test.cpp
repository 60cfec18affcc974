// F4: whose work copies these are and reopening them; waits given up while
// loading or saving change nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "datastore/timed_keys_ui.h"
#include "declaration/work_copies.h"
#include "platform/sys/cp850.h"
#include "store_fixture.h"
#include "support/holder_process.h"

namespace zel::declaration {
namespace {

namespace fs = std::filesystem;
using Recovery = StoreDirs;

TEST_F(Recovery, NamesTheLastDeclarationOfThisTerminalOrSaysWhyNot) {
  // Before any declaration has been loaded on this terminal, there is nothing to recover and the
  // refusal says so.
  EXPECT_EQ(recoverableDeclaration().refusal, std::string("Impossível recuperar o último CPF."_cp));
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  closeWithoutSaving();
  struct Case {
    const char* name;
    std::string CTIPOATV;
    std::string LOCARQ;
    bool ok;
    std::string refusalHas;
  };
  // A recovery is accepted only for the activity and data directory the work copies were made
  // under. Each refusal names what differs: the other activity, or the directory the copies came
  // from.
  const Case cases[] = {
      {"the same activity and directory", " ", "C:\\DADOS\\", true, ""},
      {"the other activity", "X", "C:\\DADOS\\", false, "atividade no Brasil"},
      {"another directory", " ", "C:\\OUTROS\\", false, "C:\\DADOS\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell::shellState().CTIPOATV = c.CTIPOATV;
    data::dataState().LOCARQ = c.LOCARQ;
    const Recoverable r = recoverableDeclaration();
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.CPF, c.ok ? kCpfA : "");
    // An empty refusalHas is found at position 0 in any text, so for the accepted case this check
    // always passes.
    EXPECT_NE(r.refusal.find(c.refusalHas), std::string::npos) << r.refusal;
  }
  // One work copy gone (any of the six): its table would be saved empty.
  shell::shellState().CTIPOATV = " ";
  data::dataState().LOCARQ = "C:\\DADOS\\";
  data::DataState& st = data::dataState();
  ASSERT_TRUE(fs::remove(st.host(workCopyFile(4) + ".DBF")));
  EXPECT_FALSE(recoverableDeclaration().ok);
}

// With LRECUPERA set, the load reopens the work copies instead of reading the stored tables. Copy
// 2 keeps its unsaved third row (2 stored + 1), while I5_10 returns as 7.5, not the 55 set before
// closing. The save that follows then stores all three rows.
TEST_F(Recovery, ReopensTheWorkCopiesAsTheyWereLeft) {
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  appendTo(copy(2), {{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"I2_01", Value("NAO SALVA")}});
  declarationState().I5_10 = 55;
  closeWithoutSaving();
  shell::shellState().LRECUPERA = true;
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  EXPECT_EQ(workCopyRows(2).records.size(), 3u);
  EXPECT_DOUBLE_EQ(declarationState().I5_10, 7.5) << "the summary as last saved";
  ASSERT_EQ(SALVATUDO(true), StoreOutcome::kDone);
  EXPECT_EQ(declarationRows("ZEL209.DBF", kCpfA, " ").size(), 3u);
}

TEST_F(Recovery, OfATaxpayerNeverSavedComesBackAsANewOneWithItsLists) {
  // found is false, so this taxpayer is new. After recovery, the note row added to copy 6 is back,
  // but NOMECONTR is reset to 47 blanks.
  ASSERT_EQ(load(kCpfNew, " ", false), StoreOutcome::kDone);
  declarationState().NOMECONTR = "PERDIDO";
  appendTo(copy(6), {{"CPF", Value(kCpfNew)}, {"ATV_EXTER", Value(" ")}, {"OBSERV", Value("NOTA")}});
  closeWithoutSaving();
  ASSERT_EQ(recoverableDeclaration().CPF, kCpfNew);
  shell::shellState().LRECUPERA = true;
  ASSERT_EQ(load(kCpfNew, " ", false), StoreOutcome::kDone);
  EXPECT_EQ(declarationState().NOMECONTR, std::string(47, ' '));
  EXPECT_EQ(workCopyRows(6).records.size(), 1u);
}

class GivingUp : public StoreDirs {
 protected:
  void SetUp() override {
    StoreDirs::SetUp();
    // Unlike a delay counted from now, this Esc is queued at 10000 ms on the monotonic clock, and
    // the waits in these tests end when it arrives.
    keys.timed.push_back({10000, 27});  // Esc, once it is offered
    data::dataState().ui = &keys;
  }
  // Lists each file of the directory as its name plus its bytes, sorted. Any work copy that is
  // created, removed or rewritten then changes the list.
  std::vector<std::string> files(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string() + ":" + bytes(e.path()));
    std::sort(out.begin(), out.end());
    return out;
  }
  data::TimedKeysUi keys;
};

TEST_F(GivingUp, ALoadChangesNothing) {
  ASSERT_EQ(load(kCpfB, " "), StoreOutcome::kDone);
  closeWithoutSaving();
  const auto workFiles = files(root + "/trab");
  // ZEL309 is held exclusively, so loading A gives up. The load leaves the work directory byte for
  // byte as taxpayer B's closed declaration left it, and F4 still offers B.
  test_support::Holder other(dados("ZEL309.DBF"), db::OpenMode::kExclusive, [](db::Table&) { return true; });
  ASSERT_TRUE(other.ready());
  EXPECT_EQ(load(kCpfA, " "), StoreOutcome::kGaveUp);
  EXPECT_FALSE(declarationState().open);
  EXPECT_EQ(files(root + "/trab"), workFiles);
  EXPECT_EQ(recoverableDeclaration().CPF, kCpfB);
}

// Another program started with this terminal's number holds a work copy
// open: none of the six is replaced, and F4 still reopens the last one.
TEST_F(GivingUp, ALoadReplacesNoWorkCopyAnotherProgramHasOpen) {
  ASSERT_EQ(load(kCpfB, " "), StoreOutcome::kDone);
  closeWithoutSaving();
  const auto workFiles = files(root + "/trab");
  ASSERT_TRUE(there(trab("PRA_301.DBF")));
  // Here a shared open of B's work copy by another process makes the load fail outright (kFailed,
  // not kGaveUp), and no copy is replaced.
  test_support::Holder other(trab("PRA_301.DBF"), db::OpenMode::kShared, [](db::Table&) { return true; });
  ASSERT_TRUE(other.ready());
  EXPECT_EQ(load(kCpfA, " "), StoreOutcome::kFailed);
  EXPECT_FALSE(declarationState().open);
  EXPECT_EQ(files(root + "/trab"), workFiles);
  EXPECT_EQ(recoverableDeclaration().CPF, kCpfB);
}

TEST_F(GivingUp, ASaveKeepsTheDeclarationOpenAndSaysF4RecoversIt) {
  ASSERT_EQ(load(kCpfA, " "), StoreOutcome::kDone);
  const Snapshot before = snapshot();
  declarationState().I5_10 = 1;
  {
    // With ZEL409 held exclusively, the save gives up. The stored tables match the snapshot taken
    // before, the work copies keep their rows, and no journal remains in the work directory.
    test_support::Holder other(dados("ZEL409.DBF"), db::OpenMode::kExclusive, [](db::Table&) { return true; });
    ASSERT_TRUE(other.ready());
    EXPECT_EQ(SALVATUDO(true), StoreOutcome::kGaveUp);
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(declarationState().open);
  EXPECT_NE(copy(2).recordCount(), 0u);
  ASSERT_FALSE(keys.lines("alert: ").empty());
  EXPECT_NE(keys.lines("alert: ").back().find("F4"), std::string::npos);
  EXPECT_FALSE(there(trab("PRA_J01.JNL")));
}

}  // namespace
}  // namespace zel::declaration
