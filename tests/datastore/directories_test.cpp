/*
 * Tests the directory routines of the data layer by running them on a headless console whose keys
 * are queued before each call. A bound key copies all 25 screen rows into `snaps`, so a modal box
 * can be checked after it has closed. After a call, `pending()` at zero shows that every scripted
 * key was read. `escapesAfterEnd` at zero shows that the routine asked for nothing beyond the
 * script. The `Directories` fixture installs the console, clears shared state, records helper
 * alerts and sets C:\DADOS as the data directory. `Switching` and `Recovery` build on it with
 * directory-list, config, register and copy tables written to disk.
 */
#include "data/directories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "data/areas.h"
#include "data_fixture.h"
#include "helpers/hooks.h"
#include "helpers/paths.h"
#include "helpers/system_helpers.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/db/fault_env.h"
#include "platform/sys/cp850.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/picture_editor.h"
#include "screen/console.h"
#include "screen/messages.h"

namespace zel::data {
namespace {

namespace fs = std::filesystem;

// A key no terminal sends: while bound it copies the screen, so that a test
// sees what a modal box showed.
constexpr int kSnap = 0x7ff0;

// Program directory C:\PROG and data directory C:\DADOS (from DataDirs), on a
// fresh headless console whose keys come from the script.
class Directories : public DataDirs {
 protected:
  // The backend's raw pointer is kept before ownership moves into the `Console`, so the test can
  // go on queuing keys. The console that was installed before is saved so `TearDown` can put it
  // back.
  void SetUp() override {
    DataDirs::SetUp();
    auto backend = std::make_unique<HeadlessBackend>();
    keys = backend.get();
    oldConsole = setConsole(std::make_unique<Console>(std::move(backend)));
    console().setSilent(true);
    // State left by earlier tests is cleared before this test's hooks are installed below.
    resetScreenState();
    resetMessageState();
    resetHelperState();
    resetDirectoryLinks();
    // Alerts are collected instead of shown, so tests can count how often a check refused an
    // entry.
    helperState().alert = [this](std::string_view t) { helperAlerts.emplace_back(t); };
    // The snapshot is taken while the box is still drawn. Each read of `kSnap` appends one string
    // of 25 newline-ended rows.
    console().bindKey(kSnap, [this](const ReadContext&) {
      std::string s;
      for (int r = 0; r < 25; ++r) s += console().screen().rowText(r) + "\n";
      snaps.push_back(s);
    });
    DataState& st = dataState();
    // Both fields start as the data directory. `DIRORIG` copies `LOCARQ` as the base fixture left
    // it.
    st.ROTATIVID = "C:\\DADOS";
    st.DIRETOR = "C:\\DADOS";
    st.DIRORIG = st.LOCARQ;
  }
  // Undoes `SetUp` in reverse order, so the previous console is back before the base fixture
  // removes its folders.
  void TearDown() override {
    resetDirectoryLinks();
    resetHelperState();
    resetMessageState();
    resetScreenState();
    setConsole(std::move(oldConsole));
    DataDirs::TearDown();
  }

  // Keys are queued ahead of the routine that reads them, so a script is always written before the
  // call it answers.
  void type(std::string_view utf8OrAscii) { keys->pushText(utf8OrAscii); }
  void press(std::initializer_list<int> k) { keys->push(k); }
  std::string row(int r) const { return console().screen().rowText(r); }
  // Returns false for an index past the snapshots taken, so a box that never appeared fails the
  // check without reading out of range.
  bool snapHas(size_t i, std::string_view text) const {
    return i < snaps.size() && snaps[i].find(text) != std::string::npos;
  }

  // The directory list (table 26) with its rows (SELEC, DIRETOR).
  void makeList(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::vector<std::pair<std::string, Value>>> r;
    for (const auto& [sel, dir] : rows)
      r.push_back({{"SELEC", Value(sel)}, {"DIRETOR", Value(dir)}});
    // Writes DIRAR00.DBF in the program directory, using table 26's fields.
    makeTable(prog("DIRAR00.DBF"), findTable(26)->fields, r);
  }
  // Writes a one-row CONFIG.DBF for terminal "00" holding the given data directory.
  void makeConfig(const std::string& rotativid) {
    makeTable(prog("CONFIG.DBF"), findTable(42)->fields,
              {{{"NRO_TERM", Value("00")}, {"ROTATIVID", Value(rotativid)}}});
  }
  // A register in `dir` (host folder) with (CPF, name) rows.
  void makeRegister(const std::string& dir,
                    const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::vector<std::pair<std::string, Value>>> r;
    for (const auto& [cpf, name] : rows)
      r.push_back({{"CPF", Value(cpf)}, {"NOMECONTR", Value(name)}});
    // The register file is always named ZEL909.DBF inside `dir` and uses table 9's fields.
    makeTable(dir + "/ZEL909.DBF", findTable(9)->fields, r);
  }
  // (SELEC, DIRETOR) of every row of the list file, read afresh.
  std::vector<std::pair<std::string, std::string>> listRows() {
    std::vector<std::pair<std::string, std::string>> out;
    // Opens the file afresh from the host so the check sees what reached the disk. A missing file
    // gives an empty list.
    auto t = openHost(prog("DIRAR00.DBF"));
    if (!t) return out;
    // Stops at the first failing status as well as at end of file.
    for (Status s = t->goTop(); s.ok() && !t->eof(); s = t->skip())
      out.push_back({t->text("SELEC"), t->text("DIRETOR")});
    return out;
  }
  std::string configField(const std::string& field) {
    // Gives an empty string when the file cannot be opened or has no first row.
    auto t = openHost(prog("CONFIG.DBF"));
    if (!t || !t->goTop().ok()) return "";
    return t->text(field);
  }

  HeadlessBackend* keys = nullptr;
  // Restored in `TearDown`.
  std::unique_ptr<Console> oldConsole;
  // One entry per read of `kSnap`, in order.
  std::vector<std::string> snaps;
  std::vector<std::string> helperAlerts;
};

// Pads or truncates to the 40 columns of a directory field. For example, "D:\" becomes "D:\"
// followed by 37 spaces.
std::string pad40(std::string s) {
  s.resize(40, ' ');
  return s;
}

// ---------------------------------------------------------------------------
// The directory form.

TEST_F(Directories, NovaRotaBoxShowsTheCurrentValueAndClosesAfterADriveLetter) {
  // A second bound key reads the attributes of row 3 (heading) and row 4 (current value) at column
  // 36 while the box is open.
  constexpr int kColours = 0x7ff1;
  int headingAttr = -1, valueAttr = -1;
  console().bindKey(kColours, [&](const ReadContext&) {
    headingAttr = console().screen().at(3, 36).attr;
    valueAttr = console().screen().at(4, 36).attr;
  });
  // Both bound keys are read before "d:" is typed, so the snapshot shows the box with an empty
  // new-value field.
  press({kSnap, kColours});
  type("d:");
  press({key::kEnter});
  // The current value is passed padded with spaces, yet the box shows it trimmed. The typed "d:"
  // comes back as "D:\" padded to 40.
  EXPECT_EQ(NOVA_ROTA("DIRTRAB", "C:\\DADOS   "), pad40("D:\\"));
  EXPECT_EQ(keys->pending(), 0u);
  EXPECT_EQ(keys->escapesAfterEnd, 0) << "nothing more was asked";
  EXPECT_TRUE(helperAlerts.empty());

  ASSERT_EQ(snaps.size(), 1u);
  std::vector<std::string> lines;
  // Splits the snapshot at each newline, so `lines[r]` is screen row r.
  for (size_t b = 0, e; (e = snaps[0].find('\n', b)) != std::string::npos; b = e + 1)
    lines.push_back(snaps[0].substr(b, e - b));
  // Framed outside the text rows 3..6, columns 36..75.
  EXPECT_EQ(lines[2].substr(35, 1), std::string("┌"_cp));
  // The frame sits at columns 35 and 76 on rows 2 and 7, one cell outside the text area.
  EXPECT_EQ(lines[2].substr(76, 1), std::string("┐"_cp));
  EXPECT_EQ(lines[7].substr(35, 1), std::string("└"_cp));
  EXPECT_EQ(lines[3].substr(36, 40), pad40(std::string("Drive e diretório Atual    "_cp)));
  EXPECT_EQ(lines[4].substr(36, 40), pad40("C:\\DADOS"));
  EXPECT_EQ(lines[5].substr(36, 40), pad40(std::string("Drive e diretório Novo     "_cp)));
  // Row 6 is the new-value field, still blank when the snapshot was taken.
  EXPECT_EQ(lines[6].substr(36, 40), std::string(40, ' '));
  // Headings in the window's first colour, the current value in its second.
  EXPECT_EQ(headingAttr, screenState().COR_TEL1);
  EXPECT_EQ(valueAttr, screenState().COR_TEL2);
  // Closed: the region under the box is back.
  EXPECT_EQ(row(3).substr(36, 40), std::string(40, ' '));
}

// Each case runs `NOVA_ROTA` again with the same current value. Folders made by an earlier case
// stay on disk for the later ones.
TEST_F(Directories, NovaRotaEntries) {
  struct Case {
    const char* name;
    std::function<void()> script;
    std::string result;
    std::vector<std::string> dirsMade;  // host paths below the root
    std::vector<std::string> dirsNotMade;
  };
  const Case cases[] = {
      {"Esc keeps the current value", [&] { press({key::kEsc}); }, pad40("C:\\DADOS"), {}, {}},
      {"a drive root is taken as typed",
       [&] {
         type("E:\\");
         press({key::kEnter});
       },
       pad40("E:\\"),
       {},
       {}},
      {"an existing directory needs no question",
       [&] {
         type("C:\\PROG");
         press({key::kEnter});
       },
       pad40("C:\\PROG"),
       {},
       {}},
      {"three missing levels: one question, created from the top",
       [&] {
         type("C:\\UM\\DOIS\\TRES");
         // 'S' answers the single creation question. The folders are expected lower-case under
         // `root`, because C: is the fixture's root folder.
         press({key::kEnter, 'S'});
       },
       pad40("C:\\UM\\DOIS\\TRES"),
       {"um", "um/dois", "um/dois/tres"},
       {}},
      {"a declined creation reopens the entry",
       [&] {
         type("C:\\NOVO");
         // 'N' declines, and the entry reopens, so a second entry follows in the same script.
         press({key::kEnter, 'N'});
         type("C:\\PROG");
         press({key::kEnter});
       },
       pad40("C:\\PROG"),
       {},
       {"novo"}},
      {"no drive: refused and entered again",
       [&] {
         type("PROG");
         // After the refusal the cursor goes Home and `kCtrlY` is pressed before the valid path is
         // typed.
         press({key::kEnter, key::kHome, PictureEditor::kCtrlY});
         type("C:\\PROG");
         press({key::kEnter});
       },
       pad40("C:\\PROG"),
       {},
       {}},
      {"Esc after a refused entry keeps the current value",
       [&] {
         type("XYZ");
         // Enter submits "XYZ", which is refused. Esc then leaves the reopened entry.
         press({key::kEnter, key::kEsc});
       },
       pad40("C:\\DADOS"),
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.script();
    EXPECT_EQ(NOVA_ROTA("DIRTRAB", "C:\\DADOS"), c.result);
    EXPECT_EQ(keys->pending(), 0u);
    EXPECT_EQ(keys->escapesAfterEnd, 0) << "asked more than the script answers";
    // Every folder a case expects to exist is checked as a lower-case host path under `root`.
    for (const auto& d : c.dirsMade) EXPECT_TRUE(fs::is_directory(root + "/" + d)) << d;
    for (const auto& d : c.dirsNotMade) EXPECT_FALSE(fs::exists(root + "/" + d)) << d;
  }
  // Only the entries without a drive met the drive check.
  EXPECT_EQ(helperAlerts, std::vector<std::string>(2, espcifMessage()));
}

// Typed host paths are upper-cased by the field. The existing lower-case folder prog is still
// found, and "Nova Pasta" is created as "nova pasta".
TEST_F(Directories, NovaRotaTakesAHostPathInItsDosForm) {
  // The field upper-cases what is typed; the host's names are found anyway.
  type(root + "/prog/");
  // `root + "/prog/"` resolves to C:\PROG without the trailing separator.
  press({key::kEnter});
  EXPECT_EQ(NOVA_ROTA("DIRTRAB", "C:\\DADOS"), pad40("C:\\PROG"));
  type(root + "/Nova Pasta");
  press({key::kEnter, 'S'});
  EXPECT_EQ(NOVA_ROTA("DIRTRAB", "C:\\DADOS"), pad40("C:\\NOVA PASTA"));
  EXPECT_TRUE(fs::is_directory(root + "/nova pasta"));
  type(root);  // the folder of C: is its root
  press({key::kEnter});
  // The root folder itself gives the drive root "C:\".
  EXPECT_EQ(NOVA_ROTA("DIRTRAB", "C:\\DADOS"), pad40("C:\\"));
  EXPECT_EQ(keys->escapesAfterEnd, 0);
  EXPECT_TRUE(helperAlerts.empty()) << "no drive needed";
}

// The first entry is refused with a box (snapped, then dismissed with Enter), and the entry
// reopens for the second path.
TEST_F(Directories, NovaRotaRefusesAHostPathWithoutADosFormThatFits) {
  // Outside the folder of C:, and no other drive holds it.
  type("/usr/share");
  press({key::kEnter, kSnap, key::kEnter});
  // With C: the host's root the DOS form gains two characters: 41.
  const std::string deep = "/zel_nao_existe/" + std::string(23, 'x');
  // "C:" plus the 39-character path with backslashes makes 41 characters, one more than the field
  // holds. The message is expected to say "41 caracteres".
  ASSERT_EQ(deep.size(), 39u);
  // A key that leaves ZEL_DRIVE_C unset for the second entry.
  constexpr int kRootIsC = 0x7ff2;
  console().bindKey(kRootIsC, [](const ReadContext&) { ::unsetenv("ZEL_DRIVE_C"); });
  // The variable is unset only when the routine reads this key, after the first entry's box has
  // closed.
  press({kRootIsC});
  type(deep);
  // Enter submits, the refusal box is snapped and dismissed, and Esc leaves the entry with the
  // current value.
  press({key::kEnter, kSnap, key::kEnter, key::kEsc});
  EXPECT_EQ(NOVA_ROTA("DIRTRAB", "C:\\DADOS"), pad40("C:\\DADOS"));
  ::setenv("ZEL_DRIVE_C", root.c_str(), 1);
  EXPECT_EQ(keys->escapesAfterEnd, 0);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(snapHas(0, std::string("näo fica na pasta de nenhum drive"_cp))) << snaps[0];
  EXPECT_TRUE(snapHas(1, "C:\\ZEL_NAO_EXISTE\\" + std::string(23, 'X'))) << snaps[1];
  EXPECT_TRUE(snapHas(1, "41 caracteres")) << snaps[1];
  // A refused host path leaves nothing created on the host.
  EXPECT_FALSE(fs::exists("/zel_nao_existe"));
}

TEST_F(Directories, NovaRotaReportsADirectoryThatCannotBeMadeAndStaysOpen) {
  // A plain file named arquivo makes C:\ARQUIVO\SUB impossible to create even after 'S' agrees.
  std::ofstream(root + "/arquivo") << "x";
  type("C:\\ARQUIVO\\SUB");
  // The failure box is snapped and dismissed. The entry then stays open for C:\PROG.
  press({key::kEnter, 'S', kSnap, key::kEnter});
  type("C:\\PROG");
  press({key::kEnter});
  EXPECT_EQ(NOVA_ROTA("DIRTRAB", "C:\\DADOS"), pad40("C:\\PROG"));
  EXPECT_TRUE(snapHas(0, "Problemas ao criar a pasta C:\\ARQUIVO\\SUB"));
  EXPECT_EQ(keys->escapesAfterEnd, 0);
}

// `DIRTRAB` is stored padded to 40, while `LOCTRAB` keeps the text as typed, trailing backslash
// included.
TEST_F(Directories, SelareaSetsTheWorkDirectory) {
  type("C:\\PROG\\");
  press({key::kEnter});
  SELAREA();
  EXPECT_EQ(dataState().DIRTRAB, pad40("C:\\PROG\\"));
  EXPECT_EQ(dataState().LOCTRAB, "C:\\PROG\\");
}

// ---------------------------------------------------------------------------
// Existence checks and creation.

TEST_F(Directories, ConferDirSaysWhatIsMissingOnTheMessageLine) {
  // An existing folder given with a trailing backslash passes and writes nothing on message row
  // 24.
  EXPECT_TRUE(CONFER_DIR("C:\\PROG\\"));
  EXPECT_EQ(row(24), std::string(80, ' '));
  EXPECT_FALSE(CONFER_DIR("C:\\NADA"));
  // Expected exactly as shown: the path runs straight into "näo" with no space between.
  const std::string said("<Dir> C:\\NADAnäo encontrado. Assumiremos o default"_cp);
  EXPECT_NE(row(24).find(said), std::string::npos) << row(24);
}

// `Back` restores the working directory when it goes out of scope, including when an `ASSERT`
// below ends the test early.
TEST_F(Directories, ProgramDirectoryFromTheEnvironmentOrTheCurrentDirectory) {
  struct Back {
    fs::path cwd = fs::current_path();
    ~Back() { fs::current_path(cwd); }
  } back;
  // With the working directory at dados, an empty `dirdef` resolves to C:\DADOS.
  fs::current_path(root + "/dados");
  struct Case {
    std::string dirdef;
    std::string dir, stored;  // ROTADEF and DDO2009's DOS form
    bool missing;
  };
  // `dir` is the program directory found, `stored` is the DOS form of `dirdef`, and `missing` is
  // true when `dirdef` names no existing folder, which makes `dir` fall back to C:\DADOS.
  const Case cases[] = {
      {"", "C:\\DADOS", "", false},
      {"  c:\\prog\\ ", "C:\\PROG", "C:\\PROG", false},
      {root + "/prog", "C:\\PROG", "C:\\PROG", false},
      {root + "/PROG/", "C:\\PROG", "C:\\PROG", false},
      {"../prog", "C:\\PROG", "C:\\PROG", false},
      {"C:\\NADA", "C:\\DADOS", "C:\\NADA", true},
      {root + "/nada", "C:\\DADOS", "C:\\NADA", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dirdef);
    const ProgramDirectory p = findProgramDirectory(c.dirdef);
    EXPECT_TRUE(p.problem.empty());
    EXPECT_EQ(p.dir, c.dir);
    EXPECT_EQ(p.dirdef, c.stored);
    EXPECT_EQ(p.dirdefMissing, c.missing);
  }
  // `findProgramDirectory` stays silent. `programDirectory` reports a missing folder on row 24.
  EXPECT_EQ(row(24), std::string(80, ' ')) << "found without a message";
  EXPECT_EQ(programDirectory("C:\\NADA").dir, "C:\\DADOS");
  EXPECT_NE(row(24).find("<Dir> C:\\NADA"), std::string::npos) << row(24);

  // Too long: from the environment (even a missing one) or the current directory.
  const std::string deep = root + "/documentos/contabilidade/escritorio/zel2009";
  // Its DOS form, C:\DOCUMENTOS\CONTABILIDADE\ESCRITORIO\ZEL2009, is 46 characters, over the 40 a
  // field holds.
  fs::create_directories(deep);
  // The three inputs are an existing long path, a missing long path and an empty one. For the
  // empty one the working directory is moved into `deep`.
  for (const std::string& dirdef : {deep, deep + "x", std::string()}) {
    if (dirdef.empty()) fs::current_path(deep);
    const ProgramDirectory p = findProgramDirectory(dirdef);
    EXPECT_EQ(p.dir, "");
    ASSERT_FALSE(p.problem.empty()) << dirdef;
    // The first problem line names `dirdef` as given, or the working directory when `dirdef` is
    // empty.
    EXPECT_EQ(p.problem[0], std::string("O diretório "_cp) + (dirdef.empty() ? deep : dirdef));
  }
  // Outside every drive.
  fs::current_path("/usr");
  // /usr lies outside `root`, which is the folder of C:.
  EXPECT_FALSE(findProgramDirectory("").problem.empty());
  EXPECT_FALSE(findProgramDirectory("/usr/share").problem.empty());
}

TEST_F(Directories, DirectoryFormsThatFitAndAdviceForThoseThatDoNot) {
  EXPECT_EQ(directoryFieldWidth(), 40u);
  const std::string deep = root + "/documentos/contabilidade/escritorio/zel2009";
  struct Case {
    std::string path;
    std::string dos;                   // when it fits
    std::vector<std::string> problem;  // UTF-8
  };
  // `root` plus 37 letters gives "C:\" plus 37, exactly 40 characters, so it fits. With 38 letters
  // the form is 41 characters and gets advice instead.
  const Case cases[] = {
      {root, "C:\\", {}},
      {root + "/prog", "C:\\PROG", {}},
      {" " + root + "/Meus Dados/2009/ ", "C:\\MEUS DADOS\\2009", {}},
      {"c:\\prog", "C:\\PROG", {}},
      // 40 fits, 41 does not.
      {root + "/" + std::string(37, 'a'), "C:\\" + std::string(37, 'A'), {}},
      {root + "/" + std::string(38, 'a'),
       "",
       {"O diretório " + root + "/" + std::string(38, 'a'),
        "seria C:\\" + std::string(38, 'A') + " nas tabelas:",
        "41 caracteres, e os campos de diretório têm 40.",
        "Mapeie uma letra de drive para ele, por exemplo",
        "ZEL_DRIVE_F=" + root + "/" + std::string(38, 'a') + ", que dá F:\\."}},
      {deep,
       "",
       {"O diretório " + deep,
        "seria C:\\DOCUMENTOS\\CONTABILIDADE\\ESCRITORIO\\ZEL2009 nas tabelas:",
        "46 caracteres, e os campos de diretório têm 40.",
        "Mapeie uma letra de drive para a pasta acima dele, por exemplo",
        "ZEL_DRIVE_F=" + root + "/documentos/contabilidade/escritorio, que dá F:\\ZEL2009."}},
      {root + "/meus documentos/contabilidade/escritorio/zel2009",
       "",
       {"O diretório " + root + "/meus documentos/contabilidade/escritorio/zel2009",
        "seria C:\\MEUS DOCUMENTOS\\CONTABILIDADE\\ESCRITORIO\\ZEL2009 nas tabelas:",
        "51 caracteres, e os campos de diretório têm 40.",
        "Mapeie uma letra de drive para a pasta acima dele, por exemplo",
        "ZEL_DRIVE_F='" + root +
            "/meus documentos/contabilidade/escritorio', que dá F:\\ZEL2009."}},
      {"/usr/share",
       "",
       {"O diretório /usr/share", "näo fica na pasta de nenhum drive (C: e ZEL_DRIVE_x).",
        "Mapeie uma letra de drive para a pasta acima dele, por exemplo",
        "ZEL_DRIVE_F=/usr, que dá F:\\SHARE."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Paths are passed in CP850, and the problem lines are converted back to UTF-8 for comparison.
    const DirectoryForm f = directoryForm(utf8ToCp850(c.path));
    EXPECT_EQ(f.dos, c.dos);
    std::vector<std::string> problem;
    for (const auto& l : f.problem) problem.push_back(cp850ToUtf8(l));
    EXPECT_EQ(problem, c.problem);
    // In every case `fits()` agrees with an empty problem list.
    EXPECT_EQ(f.fits(), c.problem.empty());
  }
  // The advice takes a letter without a folder; the mapped drive gives the
  // short form.
  ::setenv("ZEL_DRIVE_F", (root + "/documentos").c_str(), 1);
  // With F: mapped to root/documentos, `deep` shortens to a 35-character form that fits.
  const DirectoryForm mapped = directoryForm(deep);
  EXPECT_EQ(mapped.dos, "F:\\CONTABILIDADE\\ESCRITORIO\\ZEL2009");
  // With F: taken, the advice moves on to G:.
  const DirectoryForm other = directoryForm(root + "/" + std::string(38, 'a'));
  ASSERT_EQ(other.problem.size(), 5u);
  EXPECT_EQ(other.problem[4].substr(0, 12), "ZEL_DRIVE_G=");
  ::unsetenv("ZEL_DRIVE_F");
  // Host paths an earlier version stored read as DOS paths; others trimmed.
  EXPECT_EQ(storedDirectory(root + "/prog   "), "C:\\PROG");
  // Already a DOS path: only the trailing spaces go, and the case is kept.
  EXPECT_EQ(storedDirectory("c:\\dados  "), "c:\\dados");
  EXPECT_EQ(storedDirectory(deep), deep) << "no DOS form that fits: left alone";
}

TEST_F(Directories, CriNdirAsksOnlyForWhatIsMissing) {
  // Existing folders, given with surrounding spaces or as a drive root, need no question, so no
  // key is read.
  EXPECT_TRUE(CRI_NDIR(" C:\\DADOS\\ ", "ZEL2009"));
  EXPECT_TRUE(CRI_NDIR("C:\\", "ZEL2009"));
  EXPECT_EQ(keys->escapesAfterEnd, 0) << "no question for existing directories";

  // The question is snapped and 'N' declines. The name is shown with its leading space, hence the
  // two spaces in the expected text.
  press({kSnap, 'N'});
  EXPECT_FALSE(CRI_NDIR("C:\\NOVA", " ZEL2009"));
  EXPECT_TRUE(snapHas(0, std::string("Diretório novo para  ZEL2009? Cria-o ?"_cp)));
  EXPECT_FALSE(fs::exists(root + "/nova"));

  press({'S'});
  // 'S' agrees, and the folder is made from a path given with a trailing backslash.
  EXPECT_TRUE(CRI_NDIR("C:\\NOVA\\", "ZEL2009"));
  EXPECT_TRUE(fs::is_directory(root + "/nova"));
}

// ---------------------------------------------------------------------------
// Switching the data directory.

class Switching : public Directories {
 protected:
  // Builds a list with C:\DADOS marked and C:\OUTRO unmarked, a config pointing at C:\DADOS, a
  // register in outro whose three taxpayers are not in name order, and an old-layout assets table.
  // Tables 26 and 42 are then opened.
  void SetUp() override {
    Directories::SetUp();
    fs::create_directory(root + "/outro");
    makeList({{"S", "C:\\DADOS"}, {"", "C:\\OUTRO"}});
    makeConfig("C:\\DADOS");
    makeRegister(root + "/outro",
                 {{"33333333333", "CARLOS"}, {"11111111111", "ANA"}, {"22222222222", "BEATRIZ"}});
    // An assets table of the old layout, which the switch upgrades.
    std::vector<db::FieldDef> old;
    // Copies table 3's fields, leaving out I8_4.
    for (const auto& f : findTable(3)->fields)
      if (f.name != "I8_4") old.push_back(f);
    makeTable(root + "/outro/ZEL309.DBF", old, {{{"CPF", Value("11111111111")}}});
    // The hooks read `cpf` when the switch runs, so a test can change it before calling.
    directoryLinks().cpf = [this] { return cpf; };
    directoryLinks().setName = [this](const std::string& n) { name = n; };
    ASSERT_TRUE(ABERTURA(26));
    ASSERT_TRUE(ABERTURA(42));
  }
  std::string cpf = "11111111111";
  std::string name;
};

TEST_F(Switching, SelectingASecondRowSwitchesEverything) {
  db::Table* list = areaTable("26");
  // Row 2 is the C:\OUTRO row. Passing "S" in column 1 marks it, which starts the switch.
  ASSERT_TRUE(list->goTo(2).ok());
  std::string mark = "S";
  EXPECT_TRUE(TROCA_NAO(1, mark));
  EXPECT_EQ(currentArea(), "26") << "the list is reselected";

  // The old row's mark becomes "N", and only the new row holds "S".
  EXPECT_EQ(listRows(), (std::vector<std::pair<std::string, std::string>>{{"N", "C:\\DADOS"},
                                                                          {"S", "C:\\OUTRO"}}));
  const DataState& st = dataState();
  EXPECT_EQ(st.LOCARQ, "C:\\OUTRO\\");
  EXPECT_EQ(st.ROTATIVID, "C:\\OUTRO");
  EXPECT_EQ(st.ROTA, "C:\\OUTRO");
  EXPECT_EQ(st.DIRETOR, "C:\\OUTRO");
  EXPECT_EQ(configField("ROTATIVID"), "C:\\OUTRO");

  // The register is the new directory's, on the current taxpayer, in name order.
  db::Table* reg = areaTable("9");
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(fs::path(reg->path()).parent_path(), fs::path(root + "/outro"));
  // The register is expected in order 2, which the ANA, BEATRIZ, CARLOS walk below shows to be
  // name order.
  EXPECT_EQ(reg->order(), 2);
  EXPECT_EQ(reg->text("CPF"), "11111111111");
  // Only the first three characters are compared, so padding of the stored name does not matter.
  EXPECT_EQ(name.substr(0, 3), "ANA");
  std::vector<std::string> names;
  for (Status s = reg->goTop(); s.ok() && !reg->eof(); s = reg->skip())
    names.push_back(reg->text("NOMECONTR"));
  EXPECT_EQ(names, (std::vector<std::string>{"ANA", "BEATRIZ", "CARLOS"}));

  // The assets table there was brought to the current layout.
  auto assets = openHost(root + "/outro/ZEL309.DBF");
  ASSERT_NE(assets, nullptr);
  // The upgrade added the missing I8_4 field and kept the one record.
  EXPECT_GE(assets->fieldIndex("I8_4"), 0);
  EXPECT_EQ(assets->recordCount(), 1u);
}

TEST_F(Switching, AnUnknownTaxpayerLeavesTheRegisterOnItsFirstRow) {
  // No register row holds this CPF.
  cpf = "99999999999";
  ASSERT_TRUE(areaTable("26")->goTo(2).ok());
  // Called directly, `TROCASIM` leaves area 42 current, unlike `TROCA_NAO`, which reselects the
  // list.
  EXPECT_TRUE(TROCASIM(1));
  EXPECT_EQ(currentArea(), "42") << "CONFIG is left current";
  EXPECT_TRUE(name.empty());
  db::Table* reg = areaTable("9");
  ASSERT_NE(reg, nullptr);
  // Record 2 in file order (CARLOS, ANA, BEATRIZ) is the first in name order.
  EXPECT_EQ(reg->recno(), 2u) << "first in name order: ANA";
}

TEST_F(Switching, ABlankRowBecomesTheProgramDirectory) {
  // The area is closed before its file is deleted and rewritten.
  closeArea("26");
  fs::remove(prog("DIRAR00.DBF"));
  makeList({{"S", "C:\\DADOS"}, {"", ""}});
  ASSERT_TRUE(ABERTURA(26));
  ASSERT_TRUE(areaTable("26")->goTo(2).ok());
  // A blank DIRETOR row is taken as the program directory, C:\PROG, and written back into the row.
  EXPECT_TRUE(TROCASIM(0));
  EXPECT_EQ(listRows(), (std::vector<std::pair<std::string, std::string>>{{"N", "C:\\DADOS"},
                                                                          {"S", "C:\\PROG"}}));
  EXPECT_EQ(dataState().LOCARQ, "C:\\PROG\\");
  EXPECT_EQ(configField("ROTATIVID"), "C:\\PROG");
}

TEST_F(Switching, ARowHeldElsewhereKeepsEverythingAsItWas) {
  // A second shared open holds record 2, the row about to be marked.
  auto other = db::Table::open(db::posixEnv(), prog("DIRAR00.DBF"), db::OpenMode::kShared);
  ASSERT_TRUE(other.ok());
  ASSERT_TRUE((*other)->lockRecord(2).ok());
  ASSERT_TRUE(areaTable("26")->goTo(2).ok());
  std::string mark = "S";
  EXPECT_FALSE(TROCA_NAO(1, mark));
  EXPECT_EQ(ui.messageLine,
            std::string("ATENÇAO! Registro näo ficou disponível. Dado näo será gravado."_cp));
  (void)(*other)->unlockAll();
  // The failed lock leaves the marks, the data directory and the config as they were, and the
  // register is never opened.
  EXPECT_EQ(listRows(), (std::vector<std::pair<std::string, std::string>>{{"S", "C:\\DADOS"},
                                                                          {"", "C:\\OUTRO"}}))
      << "no mark was cleared";
  EXPECT_EQ(dataState().LOCARQ, "C:\\DADOS\\");
  EXPECT_EQ(configField("ROTATIVID"), "C:\\DADOS");
  EXPECT_EQ(areaTable("9"), nullptr);
}

TEST_F(Switching, AListThatCannotBeWrittenIsReportedAndNothingSwitches) {
  // Areas are reopened through the wrapper, which is then set to fail writes with a persistent I/O
  // error.
  db::FaultEnv faulty(db::posixEnv());
  closeAllAreas();
  dataState().env = &faulty;
  ASSERT_TRUE(ABERTURA(26));
  ASSERT_TRUE(ABERTURA(42));
  faulty.writesOnly(true);
  faulty.failAt(1, db::Fault::kIOError, /*persistent=*/true);
  ASSERT_TRUE(areaTable("26")->goTo(2).ok());

  EXPECT_FALSE(TROCASIM(1));
  EXPECT_FALSE(ui.lines("alert: ").empty()) << "the failure is shown";
  EXPECT_EQ(dataState().LOCARQ, "C:\\DADOS\\");
  // The wrapper lives on this test's stack. `env` is cleared so `configField` and `listRows` use
  // the default environment.
  closeAllAreas();  // before the wrapper the tables write through goes away
  dataState().env = nullptr;
  EXPECT_EQ(configField("ROTATIVID"), "C:\\DADOS");
  EXPECT_EQ(listRows(), (std::vector<std::pair<std::string, std::string>>{{"S", "C:\\DADOS"},
                                                                          {"", "C:\\OUTRO"}}));
}

// Column 1 is the SELEC mark and column 2 is the directory. A refused value is left as given. A
// host path that fits is replaced by its DOS form.
TEST_F(Switching, CellChecksOfTheList) {
  struct Case {
    int column;
    std::string value;
    bool accepted;
    std::string_view notice;  // empty: nothing is shown
    std::string stored;       // the value afterwards
  };
  const Case cases[] = {
      {1, "N", true, "", "N"},
      {1, " ", true, "", " "},
      {1, "X", false, "Digite (S)im ou (N)äo "_cp, "X"},
      {2, "  ", false, "E necessário preencher o nome do diretório"_cp, "  "},
      {2, "C:\\OUTRO", true, "", "C:\\OUTRO"},
      // A host path, upper-cased by the column's picture, becomes its DOS form.
      {2, cp850Upper(root) + "/OUTRO  ", true, "", "C:\\OUTRO"},
      {2, "/USR/SHARE", false, "näo fica na pasta de nenhum drive"_cp, "/USR/SHARE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " '" + c.value + "'");
    snaps.clear();
    // When a notice is expected, a snapshot and an Enter to dismiss it are queued before the call.
    if (!c.notice.empty()) press({kSnap, key::kEnter});
    std::string value = c.value;
    EXPECT_EQ(TROCA_NAO(c.column, value), c.accepted);
    EXPECT_EQ(value, c.stored);
    if (!c.notice.empty()) {
      EXPECT_TRUE(snapHas(0, c.notice));
    }
    EXPECT_EQ(keys->pending(), 0u);
    EXPECT_EQ(keys->escapesAfterEnd, 0) << "shown or asked more than expected";
  }
  // None of these cases passes "S", so the data directory never changes.
  EXPECT_EQ(dataState().LOCARQ, "C:\\DADOS\\") << "no check but \"S\" switches";
}

// ---------------------------------------------------------------------------
// Start-up.

TEST_F(Directories, MissingDataDirectoryIsReportedReplacedAndStored) {
  makeConfig("C:\\SUMIU");
  ASSERT_TRUE(ABERTURA(42));
  DataState& st = dataState();
  // Both fields are padded as the form would store them, and both name missing folders.
  st.ROTATIVID = pad40("C:\\SUMIU");
  st.DIRTRAB = pad40("C:\\TAMBEM\\SUMIU");
  // The notice about the missing data directory is snapped and dismissed.
  press({kSnap, key::kEnter});
  // The program directory C:\PROG takes the place of the missing one, both in the state and in
  // CONFIG.
  checkStartDirectories("C:\\PROG");
  EXPECT_TRUE(snapHas(0, std::string("O diretório C:\\SUMIU näo encontrado.Assumido o atual."_cp)));
  EXPECT_EQ(st.ROTATIVID, "C:\\PROG");
  EXPECT_EQ(configField("ROTATIVID"), "C:\\PROG");
  EXPECT_EQ(st.ROTA, "C:\\PROG");
  EXPECT_EQ(st.DIRTRAB, "C:\\PROG") << "a missing work directory follows the data directory";
  EXPECT_EQ(st.LOCARQ, "C:\\PROG\\");
  EXPECT_EQ(st.LOCTRAB, "C:\\PROG\\");
  EXPECT_EQ(st.DIRORIG, "C:\\PROG\\");

  // The next start finds it and says nothing.
  snaps.clear();
  // No keys are queued. `escapesAfterEnd` staying 0 shows that no box opened.
  checkStartDirectories("C:\\PROG");
  EXPECT_EQ(keys->escapesAfterEnd, 0);
  EXPECT_EQ(st.LOCARQ, "C:\\PROG\\");
}

TEST_F(Directories, ReconciliationOfTheList) {
  struct Case {
    const char* name;
    std::string locarq;
    std::vector<std::pair<std::string, std::string>> before, after;
    std::string stored;  // CONFIG.ROTATIVID afterwards
  };
  const Case cases[] = {
      {"first start: the list's first row is the program directory",
       "C:\\PROG\\",
       {},
       {{"S", "C:\\PROG"}},
       "C:\\PROG"},
      {"an unmarked matching row is selected",
       "C:\\DADOS\\",
       {{"S", "C:\\PROG"}, {"N", "c:\\dados  "}},
       {{"N", "C:\\PROG"}, {"S", "c:\\dados"}},
       "C:\\DADOS"},
      {"a marked matching row is left alone",
       "C:\\DADOS\\",
       {{"", "C:\\PROG"}, {"S", "C:\\DADOS"}},
       {{"", "C:\\PROG"}, {"S", "C:\\DADOS"}},
       "C:\\PROG"},
      {"no matching row: one is appended, selected alone",
       "C:\\DADOS\\",
       {{"S", "C:\\PROG"}},
       {{"N", "C:\\PROG"}, {"S", "C:\\DADOS"}},
       "C:\\PROG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from no open areas and no list, config or config index on disk.
    closeAllAreas();
    fs::remove(prog("DIRAR00.DBF"));
    fs::remove(prog("CONFIG.DBF"));
    fs::remove(prog("CONFIG.NTX"));
    if (!c.before.empty()) makeList(c.before);
    makeConfig("C:\\PROG");
    DataState& st = dataState();
    st.LOCARQ = c.locarq;
    ASSERT_TRUE(ABERTURA(42));
    ASSERT_TRUE(ABERTURA(26));  // an empty list gets its first row here
    reconcileDirectoryList();
    EXPECT_EQ(st.DIRETOR, BAR_FORA(c.locarq));
    EXPECT_EQ(listRows(), c.after);
    // Only the case that selects an existing unmarked row rewrites ROTATIVID. Appending a row, or
    // leaving a marked one alone, keeps C:\PROG.
    EXPECT_EQ(configField("ROTATIVID"), c.stored);
  }
}

// ---------------------------------------------------------------------------
// Recovery of the last declaration.

class Recovery : public Directories {
 protected:
  // The work folder C:\TRAB is created, and the hooks record the CPF given and whether recovery
  // was started.
  void SetUp() override {
    Directories::SetUp();
    fs::create_directory(root + "/trab");
    dataState().LOCTRAB = "C:\\TRAB\\";
    directoryLinks().setCpf = [this](const std::string& c) { cpf = c; };
    directoryLinks().setRecovery = [this] { recovering = true; };
  }
  // Writes PRA_<digit>00.DBF in the work folder with table `digit`'s fields and one CPF-only row
  // per entry.
  void makeCopy(int digit, const std::vector<std::string>& cpfs) {
    std::vector<std::vector<std::pair<std::string, Value>>> rows;
    for (const auto& c : cpfs) rows.push_back({{"CPF", Value(c)}});
    makeTable(root + "/trab/PRA_" + std::to_string(digit) + "00.DBF", findTable(digit)->fields,
              rows);
  }
  std::string cpf;
  bool recovering = false;
};

// Copy 1 is empty and copy 2 has only a blank CPF. Copy 3 does not exist, so copy 4's first row is
// the first CPF found.
TEST_F(Recovery, TheFirstCopyWithACpfGivesItAndEndsTheForm) {
  makeCopy(1, {});                              // empty
  makeCopy(2, {"           "});                 // a blank CPF gives none
  makeCopy(4, {"12345678909", "98765432100"});  // 3 is missing
  makeCopy(5, {"11111111111"});

  Value field(std::string(11, ' '));
  FormReader reader;
  reader.add(FormField::of(5, 10, "CPF", field));
  bool result = false;
  // `DIRETO` runs from F4 during the form read. Its result is stored, and the binding is removed
  // so later reads are unaffected.
  console().bindKey(key::kF4, [&](const ReadContext&) { result = DIRETO(); });
  press({key::kF4});
  const ReadResult r = reader.read();
  console().unbindKey(key::kF4);

  EXPECT_TRUE(result);
  EXPECT_TRUE(r.ended) << "the prompt ends";
  EXPECT_EQ(keys->escapesAfterEnd, 0);
  EXPECT_EQ(cpf, "12345678909");
  EXPECT_TRUE(recovering);
  EXPECT_EQ(currentArea(), "9");
  // The copies' areas are closed again, and the register area is left current.
  EXPECT_EQ(areaTable("1"), nullptr) << "the copies are closed again";
}

TEST_F(Recovery, NoCopyWithACpfIsReported) {
  makeCopy(1, {"           "});
  // The failure box is snapped and dismissed.
  press({kSnap, key::kEnter});
  EXPECT_FALSE(DIRETO());
  EXPECT_TRUE(snapHas(0, std::string("Impossível recuperar o último CPF."_cp)));
  EXPECT_TRUE(cpf.empty());
  EXPECT_FALSE(recovering);
  EXPECT_EQ(currentArea(), "9");
  // Copies that do not exist are skipped, not created.
  EXPECT_FALSE(fs::exists(root + "/trab/PRA_200.DBF")) << "missing copies are not created";
}

// ---------------------------------------------------------------------------

TEST(DirectoryLists, WindowsOfBothLists) {
  // Window 14 lists table 26 and window 15 lists table 36. Window 2 has no list.
  const DirectoryListWindow* dirs = directoryListWindow(14);
  ASSERT_NE(dirs, nullptr);
  EXPECT_EQ(dirs->table, 26);
  EXPECT_EQ(dirs->columns.size(), 2u);
  EXPECT_EQ(dirs->columns[0].field, "SELEC");
  const DirectoryListWindow* doDirs = directoryListWindow(15);
  ASSERT_NE(doDirs, nullptr);
  EXPECT_EQ(doDirs->table, 36);
  EXPECT_EQ(doDirs->headingLines.size(), 4u);
  // Each list's heading lines fill the same width.
  for (const auto* l : {dirs, doDirs})
    for (const auto& h : l->headingLines) EXPECT_EQ(h.size(), l->headingLines[0].size()) << h;
  EXPECT_EQ(directoryListWindow(2), nullptr);
}

}  // namespace
}  // namespace zel::data
