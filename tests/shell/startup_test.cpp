// Start-up: the terminal number, a first start in an empty program
// directory, and the opening screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "data/catalogue.h"
#include "platform/db/ntx.h"
#include "platform/sys/cp850.h"
#include "shell/comum.h"
#include "shell_fixture.h"

namespace zel::shell {
namespace {

// Each case pairs an argument with the terminal number it should give: numbers from 0 to 99 come
// back as two digits with the blanks around them ignored, so " 5 " gives "05" and "007" gives
// "07", while "100" and "-1" lie outside that range and give no number at all.
TEST(TerminalNumber, FromTheArgument) {
  struct Case {
    const char* arg;
    // An empty string means no terminal was given and the question is left to QUAL_USUR; nullopt
    // means the argument is refused.
    std::optional<std::string> nusu;
  } cases[] = {
      {"", ""},       // asked of QUAL_USUR
      {"3", "03"},    {"07", "07"},  {" 5 ", "05"}, {"99", "99"}, {"007", "07"},
      {"x", "00"},    {"3x", "03"},  // the leading number counts, as VAL read it
      {"100", std::nullopt},         {"-1", std::nullopt},
  };
  // The argument is printed between quotes so that its blanks show in a failure.
  for (const Case& c : cases) EXPECT_EQ(terminalFromArgument(c.arg), c.nusu) << "'" << c.arg << "'";
}

// A plain TEST, not the fixture: nothing here clears TERMINAL before or after, so the test unsets
// it itself before its last check.
TEST(TerminalNumber, EnvironmentWinsOverTheArgument) {
  ::setenv("TERMINAL", "07", 1);
  // A set TERMINAL replaces the argument "3" entirely.
  EXPECT_EQ(terminalArgumentWithEnvironment("3"), "07");
  ::setenv("TERMINAL", "", 1);
  // An empty TERMINAL does not win: the argument comes back as given, not padded to two digits.
  EXPECT_EQ(terminalArgumentWithEnvironment("3"), "3");
  ::unsetenv("TERMINAL");
  EXPECT_EQ(terminalArgumentWithEnvironment(""), "");
}

using QualUsur = ShellTest;

// The fixture's onNetworkDrive answers false, so the terminal is "00" and no frame is ever
// presented to the backend.
TEST_F(QualUsur, LocalDriveAsksNothing) {
  EXPECT_EQ(QUAL_USUR(), "00");
  EXPECT_EQ(keys->presents, 0);
}

// On a network drive the prompt is shown and carries the USUAR name in front of its text.
TEST_F(QualUsur, NetworkDriveAsksWithTheUserName) {
  shellState().onNetworkDrive = [] { return true; };
  ::setenv("USUAR", "MARIA", 1);
  // The snapshot catches the prompt before Esc leaves it.
  script({kSnap, key::kEsc});
  // Leaving with Esc still gives the default "00".
  EXPECT_EQ(QUAL_USUR(), "00");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].find(std::string("MARIA Forneça o número do terminal."_cp)),
            std::string::npos)
      << cp850ToUtf8(snaps[0]);
  // Both colour values are checked after the prompt has run and hold 30.
  EXPECT_EQ(screenState().COR_TEL1, 30);
  EXPECT_EQ(screenState().COR_TEL3, 30);

  ::setenv("EQUIP", "5", 1);
  // With EQUIP set, the prompt becomes a confirmation and Enter accepts the offered 5, padded to
  // "05".
  script({kSnap, key::kEnter});
  EXPECT_EQ(QUAL_USUR(), "05");
  EXPECT_NE(snaps.back().find(std::string("MARIA Confirme o número do terminal."_cp)),
            std::string::npos);
}

using FirstStart = ShellTest;

// Not even the delivered tables.
class EmptyDirectory : public ShellTest {
 protected:
  // delivered must be false before the base SetUp runs, because that SetUp reads it to decide
  // whether to call initProgramDirectory.
  void SetUp() override {
    delivered = false;
    ShellTest::SetUp();
  }
};

// Every table a first start makes, with its index files and keys.
struct Made {
  // Table name without extension; ".DBF" is appended where it is opened.
  std::string file;
  // The key is compared after trimming and upper-casing, so only its letters matter. An empty list
  // means the table is only checked to open.
  std::vector<std::pair<std::string, std::string>> indexes;  // file, key
};

// Lists the tables and indexes a first start leaves in the program directory, in the shape the
// first-start test walks.
std::vector<Made> tablesOfAFirstStart() {
  std::vector<Made> out;
  // 5 is skipped here and pushed on its own below, e.g. n = 3 gives "ZEL309".
  for (int n : {1, 2, 3, 4, 6}) {
    std::string f = "ZEL" + std::to_string(n) + "09";
    out.push_back({f, {{f + ".NTX", "CPF+ATV_EXTER"}}});
  }
  // Terminar rebuilds the cash book's index on the owner alone.
  out.push_back({"ZEL509", {{"ZEL509.NTX", "CPF+ATV_EXTER"}}});
  // The only table with more than one index: one on CPF, one on the upper-cased name, one on
  // ESTATUS.
  out.push_back({"ZEL909",
                 {{"ZEL909.NTX", "CPF"}, {"ZEL909B.NTX", "UPPER(NOMECONTR)"}, {"ZEL909C.NTX", "ESTATUS"}}});
  out.push_back({"AUXABENS", {{"AUXABENS.NTX", "DESCRICAO"}}});
  out.push_back({"AUXCAIXA", {{"AUXCAIXA.NTX", "DESCR"}}});
  out.push_back({"DIRAR00", {}});
  out.push_back({"DIRET00", {}});
  out.push_back({"CONFIG", {{"CONFIG.NTX", "NRO_TERM"}}});
  out.push_back({"DEFINE", {}});
  out.push_back({"CORES", {{"CORES.NTX", "NRO_TERM"}}});
  out.push_back({"CONFIMP", {{"CONFIMP.NTX", "NRO_TERM"}}});
  return out;
}

// The first snapshot is the missing-table alert that Enter dismisses, the second the opening
// screen before Alt T ends the run.
TEST_F(EmptyDirectory, FirstStartCreatesEveryTableAndRowAndEndsWithAltT) {
  // Nothing delivered either: the asset kinds are reported missing.
  script({kSnap, key::kEnter, kSnap, key::kAltT});
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_NE(snaps[0].find(std::string("CODABENS.dbf näo localizado!"_cp)), std::string::npos)
      << cp850ToUtf8(snaps[0]);
  // Dropping the alert leaves the opening screen as the only snapshot, which the end of the test
  // relies on.
  snaps.erase(snaps.begin());

  for (const Made& m : tablesOfAFirstStart()) {
    SCOPED_TRACE(m.file);
    auto t = open(m.file + ".DBF");
    ASSERT_TRUE(t);
    // The table's record count is what each of its indexes is checked against.
    const uint32_t count = t->recordCount();
    for (const auto& [ntx, key] : m.indexes) {
      auto ix = db::NtxIndex::open(db::posixEnv(), prog(ntx), true);
      ASSERT_TRUE(ix.ok()) << ntx << ": " << ix.status();
      EXPECT_EQ(cp850Upper(trim((*ix)->keyText())), key) << ntx;
      // check walks the index against the table's count; stats->keys must equal it, one key per
      // record.
      auto stats = (*ix)->check(count);
      ASSERT_TRUE(stats.ok()) << ntx << ": " << stats.status();
      EXPECT_EQ(stats->keys, count) << ntx;
    }
  }

  // CONFIG holds one row for terminal 00, filled with the first-start defaults checked below.
  auto config = open("CONFIG.DBF");
  ASSERT_EQ(config->recordCount(), 1u);
  ASSERT_TRUE(config->goTop().ok());
  const std::pair<const char*, const char*> texts[] = {
      {"NRO_TERM", "00"},   {"ROTATIVID", "C:\\PROG"}, {"DIRTRAB", "C:\\PROG"},
      {"ROTADOANO", "C:\\PROG"}, {"ROTAZEL", "C:\\DO2009"}, {"MOSIMP", "S"},
      {"MOSTEL", "S"},      {"XDRIVE", "A"},           {"DIRPROV", ""},
      {"OPCIRPF", "J"},
  };
  for (const auto& [field, value] : texts) EXPECT_EQ(config->text(field), value) << field;
  for (const char* f : {"AQUEIMP", "AQUEMOD", "AQUEPAG", "AQUECON", "ATVQUAL", "ULT_MOD"})
    EXPECT_EQ(config->number(f), 1) << f;
  EXPECT_EQ(config->number("OPTTRAN"), 3);
  EXPECT_EQ(config->number("SOESTE"), 9);
  // ULTBACK is the day of the manual clock installed by the fixture's SetUp.
  EXPECT_EQ(config->get("ULTBACK")->date(), *Date::fromYmd(2009, 3, 2));

  auto define = open("DEFINE.DBF");
  ASSERT_EQ(define->recordCount(), 1u);
  ASSERT_TRUE(define->goTop().ok());
  EXPECT_EQ(define->number("COMO_SAL"), 2);
  EXPECT_EQ(define->number("TEMP_SAL"), 15);
  EXPECT_DOUBLE_EQ(define->number("VAL_DOLAR"), 2.3362);

  auto cores = open("CORES.DBF");
  ASSERT_EQ(cores->recordCount(), 1u);
  ASSERT_TRUE(cores->goTop().ok());
  EXPECT_EQ(cores->text("NRO_TERM"), "00");
  EXPECT_EQ(cores->number("COR_TEL3"), 63);
  EXPECT_EQ(cores->number("COR_ESCOL"), 79);
  EXPECT_EQ(cores->text("COR_ESC_CL"), "W/R+");

  auto printer = open("CONFIMP.DBF");
  ASSERT_EQ(printer->recordCount(), 1u);
  ASSERT_TRUE(printer->goTop().ok());
  EXPECT_EQ(printer->text("SEQ3"), "<014>//<020>");
  EXPECT_EQ(printer->text("LOCIMPR"), "L");
  EXPECT_EQ(printer->number("NROLPT"), 1);

  // The directory table's name carries the terminal number: terminal 00 here, DIRAR07 for terminal
  // 7 below.
  auto dirs = open("DIRAR00.DBF");
  ASSERT_EQ(dirs->recordCount(), 1u);
  ASSERT_TRUE(dirs->goTop().ok());
  EXPECT_EQ(dirs->text("SELEC"), "S");
  EXPECT_EQ(dirs->text("DIRETOR"), "C:\\PROG");

  // What the user saw: the banner with the terminal and version, the bar,
  // the first pull-down's status text.
  ASSERT_EQ(snaps.size(), 1u);
  const std::string& s = snaps[0];
  // screenText ends each of the 80-column rows with a newline, so row r begins at r * 81; row 18
  // begins at offset 1458.
  auto row = [&](int r) { return s.substr(static_cast<size_t>(r) * 81, 80); };
  // Columns 20 to 69 of row 18: 15 blanks, then the banner with the terminal number and the
  // version.
  EXPECT_EQ(row(18).substr(20, 50),
            std::string(15, ' ') + std::string("Terminal 00   ZEL Versäo 1.2Da     "_cp));
  EXPECT_NE(row(0).find("Declaracao"), std::string::npos);
  EXPECT_NE(row(0).find("Sair"), std::string::npos);
  EXPECT_EQ(trim(row(24)), "Contribuinte com atividade no Brasil - Criacao ou alteracao dos dados.");
}

// The argument "7" is padded to "07", stored in CONFIG, used in the directory table's name and
// shown in the banner.
TEST_F(FirstStart, TerminalNumberKeysTheRowsAndShowsOnTheOpeningScreen) {
  script({kSnap, key::kAltT});
  EXPECT_EQ(run("7"), 0);
  auto config = open("CONFIG.DBF");
  ASSERT_TRUE(config->goTop().ok());
  EXPECT_EQ(config->text("NRO_TERM"), "07");
  EXPECT_TRUE(std::filesystem::exists(prog("DIRAR07.DBF")));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].find("Terminal 07"), std::string::npos);

  // A second terminal gets rows of its own beside the first one's.
  script({key::kAltT});
  // The files stay between runs, so terminal 08 appends its own row to each per-terminal table
  // instead of replacing the first one's.
  EXPECT_EQ(run("8"), 0);
  EXPECT_EQ(open("CONFIG.DBF")->recordCount(), 2u);
  EXPECT_EQ(open("CORES.DBF")->recordCount(), 2u);
  EXPECT_EQ(open("CONFIMP.DBF")->recordCount(), 2u);
}

// The stored rows are edited between two runs, and the probe checks inside the menu loop that the
// second run used them.
TEST_F(FirstStart, StoredColoursAndChoicesAreUsed) {
  script({key::kAltT});
  ASSERT_EQ(run(), 0);
  {
    // Opened in a block so that the tables are released at its closing brace, before the program
    // opens them again.
    auto t = db::Table::open(db::posixEnv(), prog("CORES.DBF"), db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->goTop().ok());
    ASSERT_TRUE((*t)->put("COR_1_CLI", Value("W+/R")).ok());
    ASSERT_TRUE((*t)->put("COR_ENCHE", Value(64)).ok());
    auto c = db::Table::open(db::posixEnv(), prog("CONFIG.DBF"), db::OpenMode::kExclusive);
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE((*c)->goTop().ok());
    ASSERT_TRUE((*c)->put("AQUEIMP", Value(3)).ok());
    ASSERT_TRUE((*c)->put("AQUEPAG", Value(3)).ok());
    ASSERT_TRUE((*c)->put("AQUECON", Value(0)).ok());  // out of its list
  }
  // Runs when kProbe is read in the menu loop, while the bar and the shell state are live.
  probe = [] {
    const ShellState& st = shellState();
    MenuBar* bar = st.bar;
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->menu(3).items[0].caption, std::string("&1-aNotaçöes       "_cp));
    EXPECT_EQ(bar->menu(3).items[1].caption, "&2-Form. Branco  ");
    EXPECT_EQ(bar->menu(3).items[2].caption, std::string("&3-Folha única"_cp));
    EXPECT_EQ(bar->menu(3).items[3].caption, "&4-Individual  ");
    EXPECT_EQ(st.AQUEPAG, 1);
    // The menu colours begin with W+/R, the COR_1_CLI written into CORES above.
    EXPECT_EQ(st.CORMENU, "W+/R,W/R+,W+/B,W+/B,W+/B,W+/B");
    EXPECT_EQ(st.CORNORM, "N/W+,W/N,N/N,N/N,N/W+");
    EXPECT_EQ(screenState().COR_ENCHE, 64);
  };
  script({kProbe, key::kAltT});
  EXPECT_EQ(run(), 0);
}

// A click at row 12, column 30 of the opening screen, where no command lies.
TEST_F(FirstStart, ClickBetweenCommandsBlanksItsRowToTheRightEdge) {
  keys->pushClick(12, 30);
  script({kSnap, key::kAltT});
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 1u);
  const std::string row = snaps[0].substr(12 * 81, 80);
  // From the pointer's column to the right edge the row is blank, 50 cells in all.
  EXPECT_EQ(row.substr(30), std::string(50, ' '));
  EXPECT_NE(row.substr(20, 10), std::string(10, ' '));  // the banner left of the pointer
}

// The first run makes the rows; the second finds the stored path missing; the third must not
// report it again.
TEST_F(FirstStart, RemovedDataDirectoryIsReportedOnceAndReplaced) {
  script({key::kAltT});
  ASSERT_EQ(run(), 0);
  {
    auto c = db::Table::open(db::posixEnv(), prog("CONFIG.DBF"), db::OpenMode::kExclusive);
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE((*c)->goTop().ok());
    ASSERT_TRUE((*c)->put("ROTATIVID", Value("C:\\GONE")).ok());
  }
  // The message names the missing path and says the current directory is taken instead.
  const std::string report = std::string("O diretório C:\\GONE näo encontrado.Assumido o atual."_cp);
  script({kSnap, key::kEnter, kSnap, key::kAltT});
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_NE(snaps[0].find(report), std::string::npos) << cp850ToUtf8(snaps[0]);
  // Over the opening screen, which is already drawn.
  EXPECT_NE(snaps[0].find("Terminal 00"), std::string::npos);
  auto config = open("CONFIG.DBF");
  ASSERT_TRUE(config->goTop().ok());
  EXPECT_EQ(config->text("ROTATIVID"), "C:\\PROG");

  // Cleared so that the third run's only snapshot is at index 0.
  snaps.clear();
  script({kSnap, key::kAltT});
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 1u);
  // The stored path was replaced on the second run, so the third has nothing to report.
  EXPECT_EQ(snaps[0].find(std::string("näo encontrado"_cp)), std::string::npos);
}

// ZEL_DRIVE_C maps root as drive C:, so the host path root/prog must be stored as C:\PROG,
// whatever the current directory.
TEST_F(FirstStart, HostPathInDdo2009IsStoredInItsDosForm) {
  // Written as Linux users write it, with and without the final separator;
  // the current directory is elsewhere.
  std::filesystem::current_path(root);
  for (const std::string& ddo : {root + "/prog", root + "/prog/"}) {
    SCOPED_TRACE(ddo);
    ::setenv("DDO2009", ddo.c_str(), 1);
    script({key::kAltT});
    ASSERT_EQ(run(), 0);
    auto config = open("CONFIG.DBF");
    // The second pass finds the first pass's row for terminal 00 and does not append another.
    ASSERT_EQ(config->recordCount(), 1u);
    ASSERT_TRUE(config->goTop().ok());
    for (const char* f : {"ROTATIVID", "ROTADOANO", "DIRTRAB", "DIRPROV"})
      EXPECT_EQ(config->text(f), "C:\\PROG") << f;
    auto dirs = open("DIRAR00.DBF");
    ASSERT_EQ(dirs->recordCount(), 1u);
    ASSERT_TRUE(dirs->goTop().ok());
    EXPECT_EQ(dirs->text("DIRETOR"), "C:\\PROG");
    auto doDirs = open("DIRET00.DBF");
    ASSERT_TRUE(doDirs->goTop().ok());
    EXPECT_EQ(doDirs->text("DIRETOR"), "C:\\PROG");
  }
}

TEST_F(FirstStart, HostPathsStoredBeforeAreWrittenAsDosPaths) {
  script({key::kAltT});
  ASSERT_EQ(run(), 0);
  const std::string host = root + "/prog";
  for (const char* file : {"CONFIG.DBF", "DIRAR00.DBF"}) {
    auto t = db::Table::open(db::posixEnv(), prog(file), db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->goTop().ok());
    for (const char* f : {"ROTATIVID", "DIRTRAB", "DIRETOR"}) {
      // CONFIG and DIRAR00 carry different fields, so only those the table has are overwritten.
      if ((*t)->fieldIndex(f) >= 0) {
        ASSERT_TRUE((*t)->put(f, Value(host)).ok());
      }
    }
  }
  script({key::kAltT});
  ASSERT_EQ(run(), 0);
  auto config = open("CONFIG.DBF");
  ASSERT_TRUE(config->goTop().ok());
  EXPECT_EQ(config->text("ROTATIVID"), "C:\\PROG");
  EXPECT_EQ(config->text("DIRTRAB"), "C:\\PROG");
  auto dirs = open("DIRAR00.DBF");
  // The row is still single, and SELEC keeps the "S" of the first start.
  ASSERT_EQ(dirs->recordCount(), 1u) << "the row is rewritten, not doubled";
  ASSERT_TRUE(dirs->goTop().ok());
  EXPECT_EQ(dirs->text("DIRETOR"), "C:\\PROG");
  EXPECT_EQ(dirs->text("SELEC"), "S");
}

// A program directory whose DOS form has 46 characters.
class LongProgramDirectory : public ShellTest {
 protected:
  // The base SetUp runs first so that root exists before the deep directory is made under it.
  void SetUp() override {
    ShellTest::SetUp();
    // As a DOS path on drive C: this is C:\DOCUMENTOS\CONTABILIDADE\ESCRITORIO\ZEL2009: 3 + 10 + 1
    // + 13 + 1 + 10 + 1 + 7 = 46 characters.
    deep = root + "/documentos/contabilidade/escritorio/zel2009";
    std::filesystem::create_directories(deep);
  }
  // Used to show that the refused start wrote nothing into the deep directory.
  bool empty(const std::string& dir) const {
    return std::filesystem::is_empty(dir);
  }
  std::string deep;
};

TEST_F(LongProgramDirectory, EndsTheStartWithStatus2BeforeAnythingIsWritten) {
  // Compared at the end of each case to show that the delivered table was not rewritten.
  const auto before = std::filesystem::last_write_time(prog("CODABENS.DBF"));
  struct Case {
    const char* name;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"the current directory", [&] { std::filesystem::current_path(deep); }},
      {"DDO2009", [&] { ::setenv("DDO2009", deep.c_str(), 1); }},
      {"DDO2009 missing", [&] { ::setenv("DDO2009", (deep + "/dados").c_str(), 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the program directory with DDO2009 unset, so no earlier case's setting
    // carries over.
    std::filesystem::current_path(root + "/prog");
    ::unsetenv("DDO2009");
    c.setUp();
    // Status 2 is the refused start; the reason is left as five lines in stopReason.
    EXPECT_EQ(run(), 2);
    const std::vector<std::string>& why = shellState().stopReason;
    ASSERT_EQ(why.size(), 5u);
    // "O diretório " is 12 characters in CP850; the 13th is the "/" that begins the host path.
    EXPECT_EQ(why[0].substr(0, 12 + 1), std::string("O diretório "_cp) + "/");
    EXPECT_NE(why[1].find("C:\\DOCUMENTOS\\CONTABILIDADE\\ESCRITORIO\\ZEL2009"),
              std::string::npos);
    // The last line names the variable that maps a drive letter for the message's suggestion.
    EXPECT_EQ(why[4].substr(0, 12), "ZEL_DRIVE_F=");
    EXPECT_EQ(keys->presents, 0) << "nothing was shown";
    EXPECT_TRUE(empty(deep));
    EXPECT_FALSE(std::filesystem::exists(prog("CONFIG.DBF")));
    EXPECT_EQ(std::filesystem::last_write_time(prog("CODABENS.DBF")), before);
  }

  // Mapped as the message says, it starts.
  ::unsetenv("DDO2009");
  std::filesystem::current_path(deep);
  ::setenv("ZEL_DRIVE_F", (root + "/documentos/contabilidade/escritorio").c_str(), 1);
  script({key::kEnter, key::kAltT});  // no delivered tables there: one alert
  EXPECT_EQ(run(), 0);
  ::unsetenv("ZEL_DRIVE_F");
  auto config = db::Table::open(db::posixEnv(), deep + "/CONFIG.DBF", db::OpenMode::kShared, true);
  ASSERT_TRUE(config.ok());
  ASSERT_TRUE((*config)->goTop().ok());
  EXPECT_EQ((*config)->text("ROTATIVID"), "F:\\ZEL2009");
}

TEST_F(FirstStart, ConfigHeldByAnotherProgramEndsTheStart) {
  script({key::kAltT});
  ASSERT_EQ(run(), 0);
  auto holder = db::Table::open(db::posixEnv(), prog("CONFIG.DBF"), db::OpenMode::kExclusive);
  ASSERT_TRUE(holder.ok());
  // The open waits its seconds on the manual clock (keys typed meanwhile end
  // a pause and are dropped), then the two alerts.
  long long t = 60000;
  for (int k : {kSnap, static_cast<int>(key::kEnter), kSnap, static_cast<int>(key::kEnter)})
    keys->pushAt(t += 10, k);
  // Status 1 ends this start, unlike the 2 of a directory that is too long.
  EXPECT_EQ(run(), 1);
  // The second alert is the one that tells CONFIG is in use.
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_NE(snaps[1].find(std::string("Arquivo de configuraçao sendo usado no momento"_cp)),
            std::string::npos)
      << cp850ToUtf8(snaps[1]);
}

}  // namespace
}  // namespace zel::shell
