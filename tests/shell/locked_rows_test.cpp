// Writes of the terminal's CONFIG row and of DEFINE while another process
// holds the row's record lock, or changes the row, as another terminal
// would: a write that fails is told and changes no setting or caption.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "shell_fixture.h"
#include "support/holder_process.h"

namespace zel::shell {
namespace {

using test_support::Holder;

const std::string kGaveUp("ATENÇAO! Registro näo ficou disponível. Dado näo será gravado."_cp);

class LockedRows : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    script({key::kAltT});
    ASSERT_EQ(run(), 0);  // the first start makes the tables
    setRow("CONFIG.DBF", {{"ATVQUAL", Value(2)}});
    setRow("DEFINE.DBF", {{"VAL_DOLAR", Value(2.5)}});
    keys->onPresent = [this](const Screen& s) { shown.push_back({now(), s.rowText(24)}); };
  }

  void setRow(const std::string& file, const std::vector<std::pair<const char*, Value>>& values) {
    auto t = db::Table::open(db::posixEnv(), prog(file), db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->goTop().ok());
    for (const auto& [f, v] : values) ASSERT_TRUE((*t)->put(f, v).ok()) << f;
  }
  // Another process holding the record lock of the table's one row.
  std::unique_ptr<Holder> lockRow(const std::string& file) {
    auto h = std::make_unique<Holder>(prog(file), db::OpenMode::kShared,
                                      [](db::Table& t) { return t.lockRecord(1).ok(); });
    EXPECT_TRUE(h->ready());
    return h;
  }
  std::string field(const std::string& file, const char* name) {
    auto t = open(file);
    EXPECT_TRUE(t->goTop().ok());
    return trim(t->text(name));
  }

  static long long now() { return clock().monotonicMs(); }
  // Keys that come in at `dueMs` on the program clock, after the waits.
  void scriptAt(long long dueMs, std::initializer_list<int> ks) {
    for (int k : ks) keys->pushAt(dueMs, k);
  }
  void typeAt(long long dueMs, std::string_view text) {
    for (char c : text) keys->pushAt(dueMs, static_cast<unsigned char>(c));
  }

  // What the message line showed, and from when.
  struct Shown {
    long long ms;
    std::string row24;
  };
  std::vector<Shown> shown;
  // Index of the first present showing `text` on row 24 from `from` on; -1
  // when none. With `without`, the first one not showing it.
  int firstShowing(const std::string& text, size_t from = 0, bool without = false) const {
    for (size_t i = from; i < shown.size(); ++i)
      if ((shown[i].row24.find(text) != std::string::npos) != without) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(LockedRows, PrintChoiceNotStoredKeepsTheCaptionAndTheMessageStaysUntilSeen) {
  // Nothing typed after the choice, or a key a second after the wait ends.
  struct Case {
    const char* name;
    std::optional<long long> keyAfterWait;
    long long messageMs;
  } cases[] = {
      {"no key: the message stays its time", std::nullopt, kLastingMessageMs},
      {"a key ends it", 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    auto other = lockRow("CONFIG.DBF");
    const long long t0 = now();
    std::string caption;
    int setting = 0;
    probe = [&] {
      caption = shellState().bar->menu(3).items[4].caption;
      setting = shellState().ATVQUAL;
      other->release();
    };
    // "Ativi. no Brasil" in item 45; the lock is waited for five seconds.
    script({key::kRight, key::kRight, '5', 'B'});
    if (c.keyAfterWait) scriptAt(t0 + 5000 + *c.keyAfterWait, {key::kDown});
    scriptAt(t0 + 20000, {kProbe, key::kAltT});
    ASSERT_EQ(run(), 0);

    EXPECT_EQ(caption, "&5-Ativi. no Exterior");
    EXPECT_EQ(setting, 2);
    EXPECT_EQ(field("CONFIG.DBF", "ATVQUAL"), "2");
    const int told = firstShowing(kGaveUp);
    ASSERT_GE(told, 0);
    EXPECT_EQ(shown[static_cast<size_t>(told)].ms, t0 + 5000);
    const int replaced = firstShowing(kGaveUp, static_cast<size_t>(told), true);
    ASSERT_GT(replaced, told);
    const Shown& next = shown[static_cast<size_t>(replaced)];
    EXPECT_EQ(next.ms - shown[static_cast<size_t>(told)].ms, c.messageMs);
    EXPECT_NE(next.row24.find(std::string("Selecione O QUE será impresso."_cp)), std::string::npos)
        << cp850ToUtf8(next.row24);
  }
}

TEST_F(LockedRows, DollarRateAndSaveModeNotStoredKeepTheStoredValues) {
  auto other = lockRow("DEFINE.DBF");
  const long long t0 = now();
  // Only at the end, in the save-mode box: five seconds' wait.
  script({key::kRight, 'G', key::kDown, key::kEnter});
  // The dollar rate 2.7: five seconds more.
  scriptAt(t0 + 6000, {key::kUp, key::kEnter});
  typeAt(t0 + 6000, "2.7000");
  // The dollar box again shows what is stored.
  scriptAt(t0 + 12000, {kProbe, key::kUp, key::kEnter, kSnap, key::kEsc, key::kAltT});
  int mode = 0;
  double rate = 0;
  std::string shownRate;
  probe = [&] {
    mode = shellState().COMO_SAL;
    rate = shellState().NVALDOLAR;
    shownRate = shellState().CVALDOLAR;
    other->release();
  };
  ASSERT_EQ(run(), 0);

  EXPECT_EQ(mode, 2);
  EXPECT_DOUBLE_EQ(rate, 2.5);
  EXPECT_EQ(shownRate, "2.5000");
  EXPECT_EQ(field("DEFINE.DBF", "COMO_SAL"), "2");
  EXPECT_EQ(field("DEFINE.DBF", "VAL_DOLAR"), "2.5000");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].find("conversao do dolar: 2.5000"), std::string::npos) << cp850ToUtf8(snaps[0]);
  // Each failed write was told.
  const int first = firstShowing(kGaveUp);
  ASSERT_GE(first, 0);
  const int between = firstShowing(kGaveUp, static_cast<size_t>(first), true);
  ASSERT_GT(between, first);
  EXPECT_GE(firstShowing(kGaveUp, static_cast<size_t>(between)), 0);
}

TEST_F(LockedRows, ExitWithTheRowLockedSaysTheChoicesWereNotStored) {
  struct Case {
    const char* name;
    std::vector<int> keys;
  } cases[] = {
      {"Sair", {key::kAltR, 'S'}},
      {"Terminar", {key::kAltT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    snaps.clear();
    // Once the program runs, another process writes the row and keeps its lock.
    std::unique_ptr<Holder> other;
    probe = [&] {
      other = std::make_unique<Holder>(prog("CONFIG.DBF"), db::OpenMode::kShared, [](db::Table& t) {
        return t.goTop().ok() && t.lockRecord(1).ok() && t.put("ATVQUAL", Value(1)).ok();
      });
      EXPECT_TRUE(other->ready());
    };
    const long long t0 = now();
    script({kProbe});
    for (int k : c.keys) script({k});
    scriptAt(t0 + 10000, {kSnap, key::kEnter});
    ASSERT_EQ(run(), 0);

    EXPECT_EQ(keys->pending(), 0u);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_NE(snaps[0].find(std::string("As opçöes do terminal 00 näo foram gravadas:"_cp)),
              std::string::npos)
        << cp850ToUtf8(snaps[0]);
    EXPECT_NE(snaps[0].find(kGaveUp), std::string::npos);
    // The other process's value stays: ours (2) was not written.
    EXPECT_EQ(field("CONFIG.DBF", "ATVQUAL"), "1");
    other.reset();
    setRow("CONFIG.DBF", {{"ATVQUAL", Value(2)}});
  }
}

TEST_F(LockedRows, AnotherTerminalsSaveModeAndRateAreShownAndEscKeepsThem) {
  // Another terminal stores its choices in DEFINE: before the save-mode box
  // opens, and again while it is open.
  const std::vector<std::pair<const char*, Value>> changes[] = {
      {{"COMO_SAL", Value(3)}, {"TEMP_SAL", Value(99)}},
      {{"COMO_SAL", Value(1)}, {"TEMP_SAL", Value(7)}, {"VAL_DOLAR", Value(2.9)}},
  };
  size_t next = 0;
  probe = [&] {
    ASSERT_LT(next, std::size(changes));
    const auto& values = changes[next++];
    Holder writer(prog("DEFINE.DBF"), db::OpenMode::kShared, [&values](db::Table& t) {
      bool ok = t.goTop().ok() && t.lockRecord(1).ok();
      for (const auto& [f, v] : values) ok = ok && t.put(f, v).ok();
      return ok && t.unlockAll().ok();
    });
    EXPECT_TRUE(writer.ready());
  };
  script({kProbe, key::kRight, 'G', kSnap, kProbe, key::kEsc,  // the save-mode box
          key::kUp, key::kEnter, kSnap, key::kEsc,             // the dollar box
          key::kAltT});
  ASSERT_EQ(run(), 0);

  EXPECT_EQ(next, 2u);
  EXPECT_EQ(field("DEFINE.DBF", "COMO_SAL"), "1");
  EXPECT_EQ(field("DEFINE.DBF", "TEMP_SAL"), "7");
  EXPECT_EQ(field("DEFINE.DBF", "VAL_DOLAR"), "2.9000");
  EXPECT_DOUBLE_EQ(shellState().NVALDOLAR, 2.9);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].substr(9 * 81 + 34, 19), std::string("│ Só no Final   │*│"_cp))
      << cp850ToUtf8(snaps[0]);
  EXPECT_NE(snaps[1].find("conversao do dolar: 2.9000"), std::string::npos)
      << cp850ToUtf8(snaps[1]);
}

}  // namespace
}  // namespace zel::shell
