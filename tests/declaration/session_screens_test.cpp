// What the terminal shows while a declaration is open and closed: the
// screen at every key wait of a save, and the screens drawn after the
// taxpayer box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sys/cp850.h"
#include "session_fixture.h"

namespace zel::declaration {
namespace {

constexpr int kRecord = 0x7ff2;  // from here on each wait is kept

// A headless backend that keeps, at each wait for a key, the screen the
// terminal was last given: what the user sees while the program waits.
class WaitWatcher : public HeadlessBackend {
 public:
  bool recording = false;
  std::vector<std::string> atWaits;

  void present(const Screen& s, int row, int col, bool visible) override {
    HeadlessBackend::present(s, row, col, visible);
    shown_.clear();
    for (int r = 0; r < Screen::kRows; ++r) shown_ += s.rowText(r) + "\n";
  }
  bool poll(int timeoutMs, InputEvent& out) override {
    // A look for a key typed ahead (no time given) is not a wait.
    if (recording && timeoutMs != 0) atWaits.push_back(shown_);
    return HeadlessBackend::poll(timeoutMs, out);
  }

 private:
  std::string shown_;
};

class SessionScreens : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    auto backend = std::make_unique<WaitWatcher>();
    watcher = backend.get();
    keys = backend.get();
    fixtureConsole = setConsole(std::make_unique<Console>(std::move(backend)));
    console().setSilent(true);
    console().bindKey(kSnap, [this](const ReadContext&) { snaps.push_back(screenText()); });
    console().bindKey(kRecord, [this](const ReadContext&) { watcher->recording = true; });
  }

  // The DO2009 list names the program directory, which holds no DO2009
  // tables: the save tells that the file is missing, then that the
  // taxpayer was not found.
  void do2009ListWithoutTables() {
    auto list = db::Table::open(db::posixEnv(), prog("DIRET00.DBF"), db::OpenMode::kExclusive, false);
    ASSERT_TRUE(list.ok()) << list.status();
    for (Status s = (*list)->goTop(); s.ok() && !(*list)->eof(); s = (*list)->skip(1))
      ASSERT_TRUE((*list)->put("DIRETOR", Value(std::string("C:\\PROG"))).ok());
    ASSERT_TRUE((*list)->flush().ok());
  }

  static bool holds(const std::string& snap, std::string_view text) {
    return snap.find(text) != std::string::npos;
  }

  WaitWatcher* watcher = nullptr;
  std::unique_ptr<Console> fixtureConsole;
};

TEST_F(SessionScreens, EveryWaitOfASaveWithoutDo2009TablesShowsWhatItWaitsFor) {
  const std::string a = cpf("111444777");
  addTaxpayer(a, "MARIA");
  do2009ListWithoutTables();
  script({key::kAltB});
  type(a);
  script({kRecord, key::kAltI, 'E', 'S'});
  later({key::kEnter, key::kEnter, kSnap, key::kEsc, key::kAltT});
  ASSERT_EQ(run(), 0);

  const std::vector<std::string>& waits = watcher->atWaits;
  std::string all;
  for (const std::string& w : waits) all += "=====\n" + w;
  const std::string_view missingText = "IMP0909.DBF näo localizado!"_cp;
  const std::string_view notFoundText = "Atençäo! O contribuinte "_cp;
  // While the save's text is up, each wait shows the box it waits on.
  for (const std::string& w : waits) {
    if (holds(w, "Salvando as informaçöes"_cp)) {
      EXPECT_TRUE(holds(w, missingText) || holds(w, notFoundText)) << w;
    }
  }
  size_t missing = 0;
  while (missing < waits.size() && !holds(waits[missing], missingText)) ++missing;
  ASSERT_LT(missing + 2, waits.size()) << all;
  EXPECT_TRUE(holds(waits[missing + 1], notFoundText)) << all;
  const std::string& prompt = waits[missing + 2];
  // Back at the prompt: its legend, and the box without the save's text.
  EXPECT_EQ(line(prompt, 24).find("Muda p/im"), std::string::npos) << prompt;
  EXPECT_NE(line(prompt, 24).find("F4 Ultima declara"), std::string::npos) << prompt;
  EXPECT_EQ(line(prompt, 20).find("Salvando"), std::string::npos) << prompt;
  EXPECT_NE(line(prompt, 21).find("Os dados nao foram transferidos para o VU"), std::string::npos)
      << prompt;
  EXPECT_EQ(line(prompt, 17).substr(6, 14), shown(a));
}

TEST_F(SessionScreens, ScreensNarrowerThanTheTaxpayerBoxShowNothingOfTheBannerBeside) {
  const std::string a = cpf("111444777");
  addTaxpayer(a, "MARIA");
  script({key::kAltB});
  type(a);
  script({key::kF2, key::kEnter, kSnap, key::kF4, kSnap});
  endWith('I');
  script({key::kEsc, key::kAltT});
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 2u);
  // Screen 2 opens with the notice that its table is not built yet.
  // Right of screen 2 and below the livestock box, where the taxpayer box
  // and the banner stood: only the blank fill.
  EXPECT_EQ(line(snaps[0], 17).substr(62), std::string(18, ' ')) << snaps[0];
  EXPECT_EQ(line(snaps[1], 21), std::string(80, ' ')) << snaps[1];
}

}  // namespace
}  // namespace zel::declaration
