// Reorganisation of a data directory: deleted records gone, indexes rebuilt.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "data/areas.h"
#include "data/catalogue.h"
#include "data/rotirur.h"
#include "maintenance/opcrur.h"
#include "platform/db/ntx.h"
#include "platform/sys/cp850.h"
#include "shell_fixture.h"
#include "support/holder_process.h"

namespace zel::shell {
namespace {

// ZEL309 gets two owners; the first is deleted. It also gets an index on ITEM, which the checks
// expect REORG to replace with the catalogue key CPF+ATV_EXTER.
class Reorg : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    useDataDirectory();
    db::setHideDeleted(true);
    // Assets of two owners, the first one deleted, and a stale index.
    const std::string assets = root + "/dados/ZEL309.DBF";
    ASSERT_TRUE(db::Table::create(db::posixEnv(), assets, data::findTable(3)->fields).ok());
    auto t = db::Table::open(db::posixEnv(), assets, db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    for (const char* cpf : {"11111111111", "22222222222"}) {
      ASSERT_TRUE((*t)->appendBlank().ok());
      ASSERT_TRUE((*t)->put("CPF", Value(cpf)).ok());
    }
    ASSERT_TRUE((*t)->goTo(1).ok());
    ASSERT_TRUE((*t)->markDeleted().ok());
    ASSERT_TRUE((*t)->createIndex(root + "/dados/ZEL309.NTX", "ITEM").ok());
  }
};

TEST_F(Reorg, PacksAndRebuildsEveryDataIndexThenClosesAll) {
  // Mode 3 returns true when every table was handled. Afterwards no area is left open, not even
  // the register.
  ASSERT_TRUE(maintenance::REORG("C:\\DADOS", 3));
  EXPECT_EQ(data::areaTable("9"), nullptr);
  auto t = db::Table::open(db::posixEnv(), root + "/dados/ZEL309.DBF");
  ASSERT_TRUE(t.ok());
  // Only the second owner survives the pack, so the first row is now CPF 22222222222.
  ASSERT_EQ((*t)->recordCount(), 1u);
  ASSERT_TRUE((*t)->goTop().ok());
  EXPECT_EQ((*t)->text("CPF"), "22222222222");
  auto ix = db::NtxIndex::open(db::posixEnv(), root + "/dados/ZEL309.NTX", true);
  ASSERT_TRUE(ix.ok());
  EXPECT_EQ((*ix)->keyText(), "CPF+ATV_EXTER");
  for (const char* f : {"ZEL109.NTX", "ZEL509.NTX", "ZEL909.NTX", "ZEL909B.NTX", "ZEL909C.NTX"})
    EXPECT_TRUE(std::filesystem::exists(root + "/dados/" + f)) << f;
  EXPECT_FALSE(data::dataState().MOS_MENS);
}

TEST_F(Reorg, ModeOneLeavesTheRegisterOpen) {
  // A trailing backslash on the directory is accepted. Mode 1 leaves the register open with its
  // three indexes attached.
  ASSERT_TRUE(maintenance::REORG("C:\\DADOS\\", 1));
  db::Table* reg = data::areaTable("9");
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->indexCount(), 3);
}

TEST_F(Reorg, ModeFourPacksProgramTablesUpToTheFirstMissingOne) {
  // Deleted rows in AUXABENS and AUXCAIXA; CODABENS is delivered; CODDIVI is
  // missing, so CORES after it keeps its index.
  for (int n : {22, 23, 56}) {
    const data::TableDef* def = data::findTable(n);
    const std::string path = prog(std::string(def->file) + ".DBF");
    ASSERT_TRUE(db::Table::create(db::posixEnv(), path, def->fields).ok());
    auto t = db::Table::open(db::posixEnv(), path, db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->appendBlank().ok());
    ASSERT_TRUE((*t)->markDeleted().ok());
    ASSERT_TRUE((*t)->appendBlank().ok());
    ASSERT_TRUE((*t)->createIndex(prog(std::string(def->file) + ".NTX"),
                                  def->indexes[0].key).ok());
  }
  ASSERT_TRUE(maintenance::REORG("C:\\DADOS", 4));
  for (const char* f : {"AUXABENS", "AUXCAIXA"}) {
    SCOPED_TRACE(f);
    // In mode 4 these tables end with their index files removed and their deleted rows gone.
    EXPECT_FALSE(std::filesystem::exists(prog(std::string(f) + ".NTX")));
    EXPECT_EQ(open(std::string(f) + ".DBF")->recordCount(), 1u);
  }
  // The delivered table also loses its index, while CORES, after the missing table, keeps both its
  // index and its two rows.
  EXPECT_FALSE(std::filesystem::exists(prog("CODABENS.NTX")));
  EXPECT_TRUE(std::filesystem::exists(prog("CORES.NTX")));
  EXPECT_EQ(open("CORES.DBF")->recordCount(), 2u);
  EXPECT_EQ(data::areaTable("9"), nullptr);
}

// Another terminal has the register open: the reorganisation leaves it and
// its index files as they are (deleting them would leave that terminal
// writing into files without a name), rebuilds the rest, and says so once.
TEST_F(Reorg, ARegisterOpenElsewhereIsLeftWholeAndItsLaterAppendsAreFound) {
  // The first run builds the register's three index files so that the other process can attach
  // them.
  ASSERT_TRUE(maintenance::REORG("C:\\DADOS", 3));
  const std::string dados = root + "/dados/";
  const std::vector<std::string> regIndexes = {"ZEL909.NTX", "ZEL909B.NTX", "ZEL909C.NTX"};
  auto attachAll = [&](db::Table& t) {
    for (const std::string& f : regIndexes)
      if (!t.attachIndex(dados + f).ok()) return false;
    return true;
  };
  // The other process opens the register shared with all three indexes attached. The second
  // function is the append it makes, which the third process later searches for.
  test_support::Holder other(
      dados + "ZEL909.DBF", db::OpenMode::kShared, attachAll, [](db::Table& t) {
        return t.appendBlank().ok() && t.put("CPF", Value("99999999999")).ok() &&
               t.put("NOMECONTR", Value("NOVO CONTRIBUINTE")).ok() && t.unlockAll().ok();
      });
  ASSERT_TRUE(other.ready());
  // A failed stat gives 0. Matching inodes before and after show that the files were not deleted
  // and made again, whatever was written into them.
  auto inode = [&](const std::string& f) {
    struct stat st {};
    return ::stat((dados + f).c_str(), &st) == 0 ? st.st_ino : 0;
  };
  std::vector<ino_t> before;
  for (const std::string& f : regIndexes) before.push_back(inode(f));

  data::RecordingDataUi ui;
  data::dataState().ui = &ui;
  // REORG returns false when it had to leave a table, and it reports this in a single alert.
  EXPECT_FALSE(maintenance::REORG("C:\\DADOS", 3));
  data::dataState().ui = nullptr;
  for (size_t i = 0; i < regIndexes.size(); ++i) EXPECT_EQ(inode(regIndexes[i]), before[i]) << regIndexes[i];
  const std::vector<std::string> alerts = ui.lines("alert: ");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("ZEL909"), std::string::npos) << alerts[0];
  EXPECT_EQ(alerts[0].find("ZEL309"), std::string::npos) << alerts[0];
  // The path is relative to the program directory, so it reaches the data directory's ZEL309.
  EXPECT_EQ(open("../dados/ZEL309.DBF")->recordCount(), 1u) << "the free tables were packed";

  ASSERT_TRUE(other.release());
  // A third process finds the other terminal's taxpayer through every index.
  const int found = test_support::inChildProcess([&] {
    auto t = db::Table::open(db::posixEnv(), dados + "ZEL909.DBF", db::OpenMode::kShared, true);
    if (!t.ok() || !attachAll(**t)) return 2;
    for (int order : {1, 2}) {
      if (!(*t)->setOrder(order).ok()) return 2;
      const std::string key = order == 1 ? "99999999999" : "NOVO CONTRIBUINTE";
      if (!(*t)->seek(std::string_view(key)).ok() || !(*t)->found()) return 1;
    }
    return 0;
  });
  EXPECT_EQ(found, 0);
}

// A program table another terminal holds is left with its index.
TEST_F(Reorg, ModeFourLeavesAProgramTableHeldElsewhere) {
  const data::TableDef* def = data::findTable(22);
  const std::string path = prog(std::string(def->file) + ".DBF");
  ASSERT_TRUE(db::Table::create(db::posixEnv(), path, def->fields).ok());
  {
    auto t = db::Table::open(db::posixEnv(), path, db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->createIndex(prog(std::string(def->file) + ".NTX"), def->indexes[0].key).ok());
  }
  // The other process only keeps AUXABENS open shared. That alone is enough for mode 4 to leave it
  // and its index.
  test_support::Holder other(path, db::OpenMode::kShared, [](db::Table&) { return true; });
  ASSERT_TRUE(other.ready());
  data::RecordingDataUi ui;
  data::dataState().ui = &ui;
  EXPECT_FALSE(maintenance::REORG("C:\\DADOS", 4));
  data::dataState().ui = nullptr;
  EXPECT_TRUE(std::filesystem::exists(prog("AUXABENS.NTX")));
  const std::vector<std::string> alerts = ui.lines("alert: ");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("AUXABENS"), std::string::npos) << alerts[0];
}

}  // namespace
}  // namespace zel::shell
