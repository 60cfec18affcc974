// The reindex command: every listed directory reorganised, the work copies
// kept for the recovery of the last declaration.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/catalogue.h"
#include "data/rotirur.h"
#include "declaration/work_copies.h"
#include "maintenance/reindex.h"
#include "shell_fixture.h"

namespace zel::shell {
namespace {

// Before each test the fixture sets up three things: a directory list naming the data directory
// and a directory that no longer exists, a register with one deleted record, and six work copies
// that each have a CPF index.
class Reindex : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    useDataDirectory();
    data::DataState& ds = data::dataState();
    // The paths are given in DOS form, as the program stores them.
    ds.ROTATIVID = "C:\\DADOS";
    ds.LOCTRAB = "C:\\PROG\\";
    // The list names the data directory and one removed since.
    ASSERT_TRUE(data::ABERTURA(26));
    db::Table* list = data::areaTable("26");
    for (const char* dir : {"C:\\GONE", "C:\\DADOS"}) {
      ASSERT_TRUE(list->appendBlank().ok());
      ASSERT_TRUE(list->put("DIRETOR", Value(dir)).ok());
    }
    data::closeAllAreas();
    // A deleted taxpayer in the register, and the six work copies indexed.
    const std::string reg = root + "/dados/ZEL909.DBF";
    ASSERT_TRUE(db::Table::create(db::posixEnv(), reg, data::findTable(9)->fields).ok());
    auto t = db::Table::open(db::posixEnv(), reg, db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->appendBlank().ok());
    ASSERT_TRUE((*t)->markDeleted().ok());
    ASSERT_TRUE((*t)->close().ok());
    for (int d = 1; d <= 6; ++d) {
      const std::string copy = prog("PRA_" + std::to_string(d) + "00");
      ASSERT_TRUE(db::Table::create(db::posixEnv(), copy + ".DBF", data::findTable(d)->fields).ok());
      auto c = db::Table::open(db::posixEnv(), copy + ".DBF", db::OpenMode::kExclusive);
      ASSERT_TRUE(c.ok());
      ASSERT_TRUE((*c)->createIndex(copy + ".NTX", "CPF").ok());
    }
  }
};

TEST_F(Reindex, RebuildsTheListedDirectoriesAndKeepsEveryWorkCopy) {
  // 'S' answers the command's confirmation; AnsweringNoTouchesNothing answers 'N'.
  script({'S'});
  maintenance::REINDEXA();
  auto reg = db::Table::open(db::posixEnv(), root + "/dados/ZEL909.DBF", db::OpenMode::kShared, true);
  ASSERT_TRUE(reg.ok());
  // A count of zero shows that the deleted record was packed out, not only hidden.
  EXPECT_EQ((*reg)->recordCount(), 0u) << "packed";
  for (const char* f : {"ZEL109.NTX", "ZEL609.NTX", "ZEL909C.NTX"})
    EXPECT_TRUE(std::filesystem::exists(root + "/dados/" + f)) << f;
  // The missing directory in the list is skipped, and it is not created.
  EXPECT_FALSE(std::filesystem::exists(root + "/GONE"));
  for (int d = 1; d <= 6; ++d) {
    const std::string copy = prog("PRA_" + std::to_string(d) + "00");
    EXPECT_TRUE(std::filesystem::exists(copy + ".DBF")) << d;
    // Each work copy keeps its table but loses its index.
    EXPECT_FALSE(std::filesystem::exists(copy + ".NTX")) << d;
  }
  ASSERT_NE(data::areaTable("9"), nullptr) << "the register is open again";
  EXPECT_FALSE(data::dataState().MOS_MENS);
}

TEST_F(Reindex, AnsweringNoTouchesNothing) {
  script({'N'});
  maintenance::REINDEXA();
  // With 'N', no register index is built and the work copy index made in SetUp is still there.
  EXPECT_FALSE(std::filesystem::exists(root + "/dados/ZEL909.NTX"));
  EXPECT_TRUE(std::filesystem::exists(prog("PRA_300.NTX")));
}

}  // namespace
}  // namespace zel::shell
