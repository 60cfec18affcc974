// Deleting taxpayers: exactly the confirmed CPFs go from every table, and
// nothing changes when one table is held by another process.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "data/catalogue.h"
#include "data/rotirur.h"
#include "maintenance/delete_taxpayers.h"
#include "platform/db/ntx.h"
#include "shell_fixture.h"
#include "support/holder_process.h"

namespace zel::shell {
namespace {

// Tables 1 to 6 each get two rows for every CPF, one per ATV_EXTER value " " and "X". Table 9 gets
// one row per CPF and has no ATV_EXTER field.
class Delete : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    useDataDirectory();
    // The command test checks this setting is still on after the command has run.
    db::setHideDeleted(true);
    data::dataState().ROTATIVID = "C:\\DADOS";
    // Three taxpayers, each with rows of both activities in tables 1 to 6.
    for (int n : {1, 2, 3, 4, 5, 6, 9}) {
      const std::string path = file(n);
      ASSERT_TRUE(db::Table::create(db::posixEnv(), path, data::findTable(n)->fields).ok());
      auto t = db::Table::open(db::posixEnv(), path, db::OpenMode::kExclusive);
      ASSERT_TRUE(t.ok());
      for (const char* cpf : kCpfs) {
        for (const char* atv : {" ", "X"}) {
          if (n == 9 && atv[0] == 'X') continue;
          ASSERT_TRUE((*t)->appendBlank().ok());
          ASSERT_TRUE((*t)->put("CPF", Value(cpf)).ok());
          if (n != 9) {
            ASSERT_TRUE((*t)->put("ATV_EXTER", Value(atv)).ok());
          }
        }
      }
      ASSERT_TRUE((*t)->close().ok());
    }
  }

  std::string file(int n) const {
    return root + "/dados/ZEL" + std::to_string(n) + "09.DBF";
  }

  // The CPFs of the live rows of every table.
  std::map<int, std::multiset<std::string>> contents() const {
    std::map<int, std::multiset<std::string>> all;
    for (int n : {1, 2, 3, 4, 5, 6, 9}) {
      // Rows marked deleted are skipped, and the scan stops at the first failing status.
      auto t = db::Table::open(db::posixEnv(), file(n), db::OpenMode::kShared, true);
      EXPECT_TRUE(t.ok()) << n;
      if (!t.ok()) continue;
      for (Status s = (*t)->goTop(); s.ok() && !(*t)->eof(); s = (*t)->skip(1))
        if (!(*t)->deleted()) all[n].insert((*t)->text("CPF"));
    }
    return all;
  }

  static constexpr const char* kCpfs[] = {"11111111111", "22222222222", "33333333333"};
};

TEST_F(Delete, BothActivitiesGoFromEveryTableAndTheIndexesAreBuilt) {
  std::string missing;
  ASSERT_TRUE(maintenance::deleteTaxpayers("C:\\DADOS\\", {"11111111111", "33333333333"}, &missing).ok());
  for (const auto& [n, cpfs] : contents()) {
    SCOPED_TRACE(n);
    // Only 22222222222 remains: twice in tables 1 to 6, once in table 9. A record count equal to
    // that shows the deleted rows were packed out.
    const size_t rows = n == 9 ? 1 : 2;
    const std::vector<std::string> left(rows, "22222222222");
    EXPECT_EQ(cpfs, std::multiset<std::string>(left.begin(), left.end()));
    auto t = db::Table::open(db::posixEnv(), file(n), db::OpenMode::kShared, true);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ((*t)->recordCount(), rows) << "packed";
  }
  // The index of table 3 is rebuilt on CPF+ATV_EXTER, and table 9's three index files are written.
  auto ix = db::NtxIndex::open(db::posixEnv(), root + "/dados/ZEL309.NTX", true);
  ASSERT_TRUE(ix.ok());
  EXPECT_EQ((*ix)->keyText(), "CPF+ATV_EXTER");
  for (const char* f : {"ZEL909.NTX", "ZEL909B.NTX", "ZEL909C.NTX"})
    EXPECT_TRUE(std::filesystem::exists(root + "/dados/" + f)) << f;
}

// Whichever table another process has open, nothing changes anywhere.
TEST_F(Delete, ATableHeldElsewhereChangesNothing) {
  const auto before = contents();
  for (int busy : {1, 2, 3, 4, 5, 6, 9}) {
    SCOPED_TRACE(busy);
    // Another process keeps this one table open shared during the delete. The delete must then
    // fail, name that table in `missing`, and leave all seven tables as they were.
    test_support::Holder other(file(busy), db::OpenMode::kShared,
                               [](db::Table&) { return true; });
    ASSERT_TRUE(other.ready());
    std::string missing;
    EXPECT_FALSE(maintenance::deleteTaxpayers("C:\\DADOS\\", {"22222222222"}, &missing).ok());
    EXPECT_NE(missing.find("ZEL" + std::to_string(busy) + "09"), std::string::npos) << missing;
    EXPECT_EQ(contents(), before);
  }
}

// The command: the list marks the second taxpayer, the user confirms, and
// only that one goes; the register is open shared again afterwards.
TEST_F(Delete, TheCommandDeletesTheTaxpayerMarkedInTheList) {
  shellState().OPCAO_1 = 15;
  // Down moves to the second taxpayer, and 'S' then Esc then 'S' mark it, leave the list and
  // confirm.
  script({key::kDown, 'S', key::kEsc, 'S'});
  maintenance::EXCLUIR();
  const auto after = contents();
  EXPECT_EQ(after.at(9), (std::multiset<std::string>{"11111111111", "33333333333"}));
  EXPECT_EQ(after.at(4).count("22222222222"), 0u);
  // Area 9 is open again after the command.
  ASSERT_NE(data::areaTable("9"), nullptr);
  EXPECT_TRUE(db::hideDeleted());
}

TEST_F(Delete, AnsweringNoDeletesNothing) {
  shellState().OPCAO_1 = 15;
  const auto before = contents();
  // The final 'N' declines the confirmation, so every table keeps all its rows.
  script({'S', key::kEsc, 'N'});
  maintenance::EXCLUIR();
  EXPECT_EQ(contents(), before);
  ASSERT_NE(data::areaTable("9"), nullptr);
}

}  // namespace
}  // namespace zel::shell
