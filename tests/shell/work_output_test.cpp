// What the screen shows during work that reads no key: the progress boxes of
// an index build and the waiting text of a lock reach the terminal before
// the work ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/areas.h"
#include "data/catalogue.h"
#include "data/rotirur.h"
#include "platform/sys/cp850.h"
#include "shell/comum.h"
#include "shell_fixture.h"
#include "support/holder_process.h"
#include "support/ticking_clock.h"

namespace zel::shell {
namespace {

class WorkOutput : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    useDataDirectory();
    data::dataState().ui = &ui;
    keys->onPresent = [this](const Screen& s) { frames.push_back(s.text()); };
  }
  void TearDown() override {
    data::dataState().ui = nullptr;
    ShellTest::TearDown();
  }
  // Whether a frame sent to the terminal showed `text`.
  bool shown(std::string_view text) const {
    return std::any_of(frames.begin(), frames.end(),
                       [&](const std::string& f) { return f.find(text) != std::string::npos; });
  }
  ShellDataUi ui;
  std::vector<std::string> frames;  // the screen at each present, in order
};

TEST_F(WorkOutput, AnIndexBuildShowsItsProgressBoxesWhileItRuns) {
  const std::string path = root + "/dados/ZEL309.DBF";
  ASSERT_TRUE(db::Table::create(db::posixEnv(), path, data::findTable(3)->fields).ok());
  {
    auto t = db::Table::open(db::posixEnv(), path, db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    for (int i = 0; i < 3000; ++i) ASSERT_TRUE((*t)->appendBlank().ok());
  }
  // Busy time passes as the work looks at the clock.
  auto ticking = setClock(std::make_unique<test_support::TickingClock>(10));
  data::dataState().MOS_MENS = true;
  const bool opened = data::ABREARQ("3", false, "C:\\DADOS\\ZEL309", "CPF+ATV_EXTER");
  setClock(std::move(ticking));
  ASSERT_TRUE(opened);
  EXPECT_EQ(keys->escapesAfterEnd, 0) << "no key was read";
  EXPECT_TRUE(shown("Criando o indice C:\\DADOS\\ZEL309.ntx")) << frames.size() << " frames";
}

TEST_F(WorkOutput, ALockWaitShowsItsTextWhileItWaits) {
  ASSERT_TRUE(data::ABERTURA(9));
  ASSERT_TRUE(data::areaTable("9")->appendBlank().ok());
  data::closeAllAreas();
  test_support::Holder other(root + "/dados/ZEL909.DBF", db::OpenMode::kShared,
                             [](db::Table& t) { return t.lockRecord(1).ok(); });
  ASSERT_TRUE(other.ready());
  ASSERT_TRUE(data::ABERTURA(9));
  ASSERT_TRUE(data::areaTable("9")->goTo(1).ok());
  frames.clear();
  EXPECT_FALSE(data::REC_LOCK(2));
  EXPECT_EQ(keys->escapesAfterEnd, 0) << "no key was read";
  EXPECT_TRUE(shown("Aguardando registro ficar disponível no arquivo ZEL909"_cp));
}

}  // namespace
}  // namespace zel::shell
