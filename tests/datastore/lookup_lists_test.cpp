/*
 * Exercises the lookup lists on a scripted headless console: the taxpayer list of GERAL, GERAL1
 * and GERAL4, the code lists of GERAL2, the status descriptions of VE_STAT, the notes view
 * MOS_PEND and the name search VER_NOME. The Lookup fixture writes a five-row register and a
 * status table, then hooks the directory and lookup links so a test can see which CPF, name and
 * total flag a choice delivered. Each case calls fresh(), queues its keys with press() and sets
 * the lookup state before calling the routine, which consumes the queued keys; shows() searches
 * the screen kept on each present.
 */
#include "data/lookup_lists.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/areas.h"
#include "data/directories.h"
#include "data/name_search.h"
#include "data/status_lookup.h"
#include "data_fixture.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/cp850.h"
#include "platform/ui/form_reader.h"
#include "screen/console.h"
#include "screen/messages.h"

namespace zel::data {
namespace {

namespace fs = std::filesystem;

// One register row, stored into CPF, NOMECONTR, ESTATUS and SO_TOTAL; SO_TOTAL is what setSoTotal
// is expected to deliver when the row is chosen.
struct Taxpayer {
  std::string cpf, name;
  int status;
  bool soTotal;
};
// In the order they are appended; ANA is deleted.
const Taxpayer kTaxpayers[] = {
    {"11111111111", "JOAO DA SILVA", 1, true},  {"22222222222", "MARIA SOUZA", 2, true},
    {"70000000000", "PEDRO ALVES", 3, true},    {"55555555555", "ANA LIMA", 1, true},
    {"80000000000", "MARCOS", 2, false},
};

// A register of five taxpayers (one deleted) and the status table, on a
// headless console whose keys come from the script; what the links receive
// is kept.
class Lookup : public DataDirs {
 protected:
  // The backend pointer is kept before the Console takes ownership of the backend, and the links
  // are hooked only after every reset call has run.
  void SetUp() override {
    DataDirs::SetUp();
    auto backend = std::make_unique<HeadlessBackend>();
    keys = backend.get();
    // Each present rebuilds shown from all 25 rows, so it holds only the latest screen. listSeen
    // is sticky: once the list's count line has appeared it stays true until fresh() clears it.
    keys->onPresent = [this](const Screen& s) {
      shown.clear();
      for (int r = 0; r < 25; ++r) shown += s.rowText(r) + "\n";
      listSeen = listSeen || shows(std::string("Nro. de Declaraçoes."_cp));
    };
    // setConsole hands back the console it replaces, which TearDown puts back.
    oldConsole = setConsole(std::make_unique<Console>(std::move(backend)));
    console().setSilent(true);
    resetScreenState();
    resetMessageState();
    resetDirectoryLinks();
    resetLookupState();
    resetLookupLinks();
    DirectoryLinks& dl = directoryLinks();
    dl.setCpf = [this](const std::string& c) { chosenCpf = c; };
    dl.setName = [this](const std::string& n) { chosenName = n; };
    LookupLinks& ll = lookupLinks();
    ll.setSoTotal = [this](bool b) { soTotal = b; };
    ll.showTaxpayer = [this] { ++shownTaxpayer; };

    std::vector<std::vector<std::pair<std::string, Value>>> rows;
    for (const auto& t : kTaxpayers)
      rows.push_back({{"CPF", Value(t.cpf)},
                      {"NOMECONTR", Value(t.name)},
                      {"ESTATUS", Value(t.status)},
                      {"SO_TOTAL", Value(t.soTotal)}});
    // The {3} is the zero-based position of ANA LIMA, the row the tests expect to be hidden from
    // the list yet counted in its total of 5.
    makeTable(dados("ZEL909.DBF"), findTable(9)->fields, rows, {3});
    // With its indexes there the open does not pack the deleted row away.
    auto t = db::Table::open(db::posixEnv(), dados("ZEL909.DBF"), db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    // Builds every index the catalogue lists for table 9, each in a file named ZEL909 plus its
    // suffix and .NTX. Orders 1 to 3 used below are these indexes, keyed on CPF, UPPER(NOMECONTR)
    // and ESTATUS.
    for (const auto& ix : findTable(9)->indexes)
      ASSERT_TRUE((*t)->createIndex(dados("ZEL909" + std::string(ix.suffix) + ".NTX"), ix.key).ok());
    // Closed again so that ABERTURA(9) opens the register itself into area 9, the area reg()
    // reads.
    ASSERT_TRUE((*t)->close().ok());
    makeTable(prog("STATUS.DBF"), findTable(44)->fields,
              {{{"COD", Value(1)}, {"DESCRICAO", Value("Em andamento")}},
               {{"COD", Value(2)}, {"DESCRICAO", Value("Concluida")}},
               {{"COD", Value(3)}, {"DESCRICAO", Value("Entregue")}}});
    ASSERT_TRUE(ABERTURA(9));
  }
  // Undoes SetUp in reverse order: areas are closed first, and the previous console is restored
  // just before the directories go.
  void TearDown() override {
    closeAllAreas();
    resetLookupLinks();
    resetLookupState();
    resetDirectoryLinks();
    resetMessageState();
    resetScreenState();
    setConsole(std::move(oldConsole));
    DataDirs::TearDown();
  }

  // Keys typed a moment apart, so that the list is drawn whole between them
  // (a list draws only its current row while keys are waiting).
  void press(const std::vector<int>& ks) {
    // Each key is due 100 ms after the later of the previous key and the present clock. For
    // example, with the clock at 5000 and due at 0, three keys land at 5100, 5200 and 5300.
    // fresh() does not reset due, so later cases keep queuing after earlier ones.
    for (int k : ks) {
      due = std::max(due, clock().monotonicMs()) + 100;
      keys->pushAt(due, k);
    }
  }
  db::Table& reg() { return *areaTable("9"); }
  // The register back in CPF order on its first row, nothing chosen yet.
  void fresh() {
    // Order 1 is the CPF index, so goTop puts the list on 11111111111, the row every key script
    // starts from.
    ASSERT_TRUE(reg().setOrder(1).ok());
    ASSERT_TRUE(reg().goTop().ok());
    resetLookupState();
    chosenCpf.reset();
    chosenName.clear();
    soTotal.reset();
    shownTaxpayer = 0;
    listSeen = false;
  }
  bool shows(std::string_view text) const { return shown.find(text) != std::string::npos; }

  HeadlessBackend* keys = nullptr;
  std::unique_ptr<Console> oldConsole;
  std::string shown;  // the screen last shown
  bool listSeen = false;  // a taxpayer list was shown since fresh()
  long long due = 0;      // when the last key typed arrives
  std::optional<std::string> chosenCpf;
  std::string chosenName;
  std::optional<bool> soTotal;
  int shownTaxpayer = 0;
};

// ---------------------------------------------------------------------------
// The taxpayer list.

TEST_F(Lookup, TaxpayerListKeysMoveJumpAndChoose) {
  // orderAfter is the register's index order once the list closes: 1 CPF, 2 name, 3 status.
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::optional<std::string> cpf;  // nullopt: nothing chosen
    int orderAfter;
  };
  // Deleted ANA is skipped, so Down, Down goes 11111111111, 22222222222, 70000000000. The digit
  // '6' matches no CPF and lands on the next higher one, 70000000000. Name order runs JOAO,
  // MARCOS, MARIA, PEDRO, so 'm' lands on MARCOS and 'z' stays on PEDRO. Status order puts PEDRO
  // (3) last, which Ctrl+PgDn reaches. 'm' then F1 keeps MARCOS in CPF order, and Up reaches
  // 70000000000.
  const Case cases[] = {
      {"rows down, the deleted one hidden", {key::kDown, key::kDown, key::kEnter}, "70000000000", 1},
      {"a digit lands on the first CPF beginning with it", {'7', key::kEnter}, "70000000000", 1},
      {"or on the next higher one", {'6', key::kEnter}, "70000000000", 1},
      {"or on the last row when none is higher", {'9', key::kEnter}, "80000000000", 1},
      {"a letter switches to name order", {'m', key::kEnter}, "80000000000", 2},
      {"a letter after every name lands on the last", {'z', key::kEnter}, "70000000000", 2},
      {"a digit after a letter goes back to CPF order", {'p', '2', key::kEnter}, "22222222222", 1},
      {"F2 name order, from the row on display", {key::kF2, key::kDown, key::kEnter},
       "80000000000", 2},
      {"F3 status order", {key::kF3, key::kCtrlPgDn, key::kEnter}, "70000000000", 3},
      {"F1 back to CPF order", {'m', key::kF1, key::kUp, key::kEnter}, "70000000000", 1},
      {"Esc chooses nothing", {key::kDown, key::kEsc}, std::nullopt, 1},
      {"Ctrl+Enter chooses nothing", {key::kDown, key::kCtrlEnter}, std::nullopt, 1},
      {"other keys are ignored", {key::kF5, key::kF9, key::kEnter}, "11111111111", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    press(c.keys);
    LookupState& ls = lookupState();
    // fresh() cleared the lookup state, so NAO_HLP and the field name in QUALHLP are set again for
    // every case.
    ls.NAO_HLP = true;
    ls.QUALHLP = "CPF";
    GERAL();
    EXPECT_EQ(chosenCpf, c.cpf);
    // showTaxpayer fires exactly once when a CPF is chosen, and not at all on Esc or Ctrl+Enter.
    EXPECT_EQ(shownTaxpayer, c.cpf ? 1 : 0);
    EXPECT_EQ(reg().order(), c.orderAfter) << "the order stays as the list left it";
    // PROG back at 0 lets the next list open; ASecondListWhileOneIsOpenIsIgnored shows that a
    // nonzero PROG blocks it.
    EXPECT_EQ(ls.PROG, 0);
    EXPECT_EQ(keys->escapesAfterEnd, 0) << "every key was read by the list";
  }
}

// Opened from area 42 with NOMECONTR as the field, the list must still show the register's columns
// and restore area 42 afterwards. Its total of 5 includes ANA LIMA although her row is never
// drawn.
TEST_F(Lookup, TaxpayerListShowsItsColumnsAndCountsDeletedRows) {
  fresh();
  selectArea("42");
  press({key::kEnter});
  LookupState& ls = lookupState();
  ls.NAO_HLP = true;
  ls.QUALHLP = "NOMECONTR";
  GERAL();
  EXPECT_TRUE(shows(" Nome do Contribuinte ")) << shown;
  EXPECT_TRUE(shows("JOAO DA SILVA"));
  EXPECT_TRUE(shows("111.111.111-11"));
  EXPECT_TRUE(shows("Em andamento"));
  EXPECT_FALSE(shows("ANA LIMA")) << "deleted rows are hidden";
  EXPECT_TRUE(shows(std::string("Nro. de Declaraçoes.    5"_cp))) << "deleted rows are counted";
  EXPECT_EQ(chosenCpf, "11111111111");
  // The name arrives padded with spaces to 47 characters: 13 for JOAO DA SILVA plus 34.
  EXPECT_EQ(chosenName, std::string("JOAO DA SILVA") + std::string(34, ' '));
  EXPECT_EQ(soTotal, true);
  EXPECT_EQ(currentArea(), "42") << "the area current before comes back";
  // The register row of the list keeps the window's screen region.
  EXPECT_EQ(console().screen().rowText(3).find("Nome"), std::string::npos);
}

// Down from the first row: in name order JOAO is followed by MARCOS (80000000000); in status order
// JOAO (1) is followed by MARIA (2), ahead of MARCOS, also 2. Either list must leave the register
// back in CPF order.
TEST_F(Lookup, NameAndStatusListsComeBackInCpfOrder) {
  struct Case {
    void (*open)();
    std::string cpf;  // the second row of the order
  };
  const Case cases[] = {{GERAL1, "80000000000"}, {GERAL4, "22222222222"}};
  for (const auto& c : cases) {
    fresh();
    press({key::kDown, key::kEnter});
    lookupState().NAO_HLP = true;
    lookupState().QUALHLP = "CPF";
    c.open();
    EXPECT_EQ(chosenCpf, c.cpf);
    EXPECT_EQ(reg().order(), 1);
  }
}

// The form binds F1 to the list: the field being read decides the list,
// Enter fills the field, a field without a list opens nothing, and F1 inside
// the list is the list's own key.
TEST_F(Lookup, FormFieldsGetTheValueChosen) {
  // Two directory rows for the ORIGEM list. Down picks the second, which comes back padded to 40
  // characters, 9 plus 31.
  makeTable(prog("DIRAR00.DBF"), findTable(26)->fields,
            {{{"SELEC", Value("S")}, {"DIRETOR", Value("C:\\DADOS")}},
             {{"SELEC", Value("N")}, {"DIRETOR", Value("D:\\OUTROS")}}});
  ASSERT_TRUE(ABERTURA(26));
  // F1 in the form calls GERAL, which picks its list from the field being read.
  console().bindKey(key::kF1, [](const ReadContext&) { GERAL(); });
  struct Case {
    const char* field;
    std::vector<int> keys;  // inside the form
    Value expected;
  };
  // For CPF1, F1 opens the list, F2 switches to name order, F1 inside the list returns to CPF
  // order, and Down reaches 22222222222. For CPF2, '8' jumps to 80000000000. For OTHER, F1 opens
  // nothing and the field keeps x.
  const Case cases[] = {
      {"CPF1", {key::kF1, key::kF2, key::kF1, key::kDown, key::kEnter}, Value("22222222222")},
      {"CPF2", {key::kF1, '8', key::kEnter}, Value("80000000000")},
      {"ORIGEM", {key::kF1, key::kDown, key::kEnter}, Value(std::string("D:\\OUTROS") + std::string(31, ' '))},
      {"OTHER", {key::kF1}, Value("x")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    fresh();
    Value v("x");
    FormReader form;
    form.add(FormField::of(5, 5, c.field, v, "@S11"));
    press(c.keys);
    // Queued after the field's keys, this Enter is read once the list has closed, and it ends the
    // form.
    press({key::kEnter});  // leaves the form
    form.read();
    EXPECT_EQ(v, c.expected);
    EXPECT_FALSE(chosenCpf.has_value()) << "only the taxpayer prompt changes the taxpayer";
    EXPECT_EQ(keys->escapesAfterEnd, 0);
  }
  EXPECT_EQ(reg().order(), 1) << "F1 inside the list was its own order key";
  console().unbindKey(key::kF1);
}

TEST_F(Lookup, ASecondListWhileOneIsOpenIsIgnored) {
  fresh();
  // A PROG of 1 marks a list as open, so GERAL returns at once and the scripted Enter stays
  // queued.
  lookupState().PROG = 1;
  lookupState().NAO_HLP = true;
  lookupState().QUALHLP = "CPF";
  press({key::kEnter});
  GERAL();
  EXPECT_EQ(keys->pending(), 1u) << "no list read a key";
  EXPECT_FALSE(chosenCpf.has_value());
}

// ---------------------------------------------------------------------------
// Code lists.

TEST_F(Lookup, CodeListsHandTheCodeBack) {
  // Two catalogues: CODABENS, with numeric codes, opened through ABREARQ into area 21; and
  // TABPAIS, with three-character codes, in area 60.
  makeTable(prog("CODABENS.DBF"), findTable(21)->fields,
            {{{"CODBEM", Value(1)}, {"DESCBENS", Value("Terra nua")}},
             {{"CODBEM", Value(11)}, {"DESCBENS", Value("Casa")}},
             {{"CODBEM", Value(21)}, {"DESCBENS", Value("Trator")}}});
  makeTable(prog("TABPAIS.DBF"), findTable(60)->fields,
            {{{"CODPAIS", Value("105")}, {"NOMPAIS", Value("BRASIL")}},
             {{"CODPAIS", Value("160")}, {"NOMPAIS", Value("CHILE")}}});
  ASSERT_TRUE(ABREARQ("21", false, "C:\\PROG\\CODABENS", "CODBEM"));
  ASSERT_TRUE(ABERTURA(60));
  struct Case {
    const char* field;
    std::string_view area;
    std::vector<int> keys;
    Value cod;
    std::string_view shownText;
  };
  // Enter hands back the chosen code. Esc hands back an empty code of the field's kind: 0 for
  // CODBEM and three spaces for CODPAIS. A letter does not jump in these lists, so after 'c' the
  // Enter still takes BRASIL (105). shownText only has to appear somewhere on the last screen
  // drawn.
  const Case cases[] = {
      {"CODIGO", "21", {key::kDown, key::kEnter}, Value(11), "Terra nua"},
      {"CODIGO", "21", {key::kEsc}, Value(0), "Trator"},
      {"I8_3", "60", {key::kDown, key::kEnter}, Value("160"), "CHILE"},
      {"I8_3", "60", {key::kDown, key::kEsc}, Value("   "), "BRASIL"},
      {"I8_3", "60", {'c', key::kEnter}, Value("105"), "BRASIL"},  // no jumps here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.keys.front()));
    // The previous case moved the record pointer, so each list starts from the top of the area
    // made current here.
    ASSERT_TRUE(areaTable(c.area)->goTop().ok());
    selectArea(c.area);
    press(c.keys);
    lookupState().QUALHLP = c.field;
    EXPECT_EQ(GERAL2(), c.cod);
    EXPECT_TRUE(shows(c.shownText)) << shown;
    // GERAL2 is expected to leave NAO_HLP off.
    EXPECT_FALSE(lookupState().NAO_HLP);
  }
  // Reopened on the host, record 2 still holds code 11.
  auto codabens = openHost(prog("CODABENS.DBF"));
  ASSERT_TRUE(codabens->goTo(2).ok());
  EXPECT_EQ(codabens->number("CODBEM"), 11) << "the catalogue is only read";
}

// ---------------------------------------------------------------------------
// Status descriptions.

TEST_F(Lookup, StatusDescriptionOfACode) {
  // Descriptions come back padded to 13 characters; for example, Em andamento is 12 characters
  // plus one space. Codes 0 and 9 are not in STATUS.DBF and give 13 spaces. The current area stays
  // 9 even though the text comes from another table.
  const std::pair<int, std::string> cases[] = {
      {1, "Em andamento "}, {3, "Entregue     "}, {0, std::string(13, ' ')}, {9, std::string(13, ' ')}};
  selectArea("9");
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(VE_STAT(code, 3), text);
    EXPECT_EQ(currentArea(), "9");
  }
}

// VE_STAT runs as a field check. A code found in STATUS.DBF is only described. A missing code
// opens the status list, whose choice replaces the typed code: Down, Down picks the third row, 3.
// Esc leaves 9 with a blank description.
TEST_F(Lookup, StatusTypedInAFormIsCheckedAndShown) {
  struct Case {
    int typed;
    std::vector<int> listKeys;  // empty: the list must not open
    int field;
    std::string shownText;
  };
  const Case cases[] = {
      {2, {}, 2, "Concluida    "},
      {9, {key::kDown, key::kDown, key::kEnter}, 3, "Entregue     "},
      {9, {key::kEsc}, 9, std::string(13, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Value status(c.typed);
    FormReader form;
    FormField f = FormField::of(4, 6, "ESTATUS", status, "@ez 99");
    // The check always accepts; its effect comes from what VE_STAT does to status, captured by
    // reference, and to the screen.
    f.valid = [&status] {
      (void)VE_STAT(static_cast<int>(status.number()), 1, 1, 0);
      return true;
    };
    form.add(f);
    // This Enter ends the field and so runs the check. The list keys are queued after it because
    // the list only opens at that point.
    press({key::kEnter});  // leaves the field: its check runs
    press(c.listKeys);
    form.read();
    EXPECT_EQ(status, Value(c.field));
    // The description sits on row 4 at columns 9 to 21, to the right of the two-digit field placed
    // at column 6.
    EXPECT_EQ(console().screen().rowText(4).substr(9, 13), c.shownText);
    EXPECT_EQ(keys->escapesAfterEnd, 0);
  }
}

// ---------------------------------------------------------------------------
// The notes view.

TEST_F(Lookup, NotesViewLeavesTheRecoverableWorkCopyAlone) {
  // ZEL609 holds notes for two taxpayers. The work copy PRA_600 holds another taxpayer's row, and
  // its bytes are kept to prove the view leaves it unchanged.
  makeTable(dados("ZEL609.DBF"), findTable(6)->fields,
            {{{"CPF", Value("22222222222")}, {"ATV_EXTER", Value(" ")}, {"OBSERV", Value("falta recibo")}},
             {{"CPF", Value("11111111111")}, {"OBSERV", Value("outro")}},
             {{"CPF", Value("22222222222")}, {"ATV_EXTER", Value("X")}, {"OBSERV", Value("exterior")}}});
  makeTable(dados("PRA_600.DBF"), findTable(6)->fields,
            {{{"CPF", Value("70000000000")}, {"OBSERV", Value("em edicao")}}});
  const std::string recoverable = bytes(dados("PRA_600.DBF"));
  std::vector<std::string> seen;
  // Runs with area 16 current and records every row there. Only the notes of 22222222222, the row
  // reached by Down, are expected.
  lookupLinks().showNotes = [&] {
    EXPECT_EQ(currentArea(), "16");
    db::Table* t = areaTable("16");
    for (Status s = t->goTop(); s.ok() && !t->eof(); s = t->skip())
      seen.push_back(t->text("CPF") + "/" + t->text("ATV_EXTER") + "/" + t->text("OBSERV"));
  };
  fresh();
  // Down reaches 22222222222, each F7 opens the notes view once, and Esc leaves the list with
  // nothing chosen.
  press({key::kDown, key::kF7, key::kF7, key::kEsc});
  lookupState().NAO_HLP = true;
  lookupState().QUALHLP = "CPF";
  GERAL();
  const std::vector<std::string> once = {"22222222222//falta recibo", "22222222222/X/exterior"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(seen, twice) << "each view starts from an empty copy";
  EXPECT_EQ(bytes(dados("PRA_600.DBF")), recoverable);
  EXPECT_EQ(areaTable("16"), nullptr);
  EXPECT_EQ(areaTable("6"), nullptr);
  EXPECT_FALSE(chosenCpf.has_value());
}

TEST_F(Lookup, NotesViewWithoutItsViewerSaysSo) {
  // No showNotes link is hooked, so MOS_PEND raises an alert instead. The queued Enter answers it,
  // and area 9 is current again afterwards.
  makeTable(dados("ZEL609.DBF"), findTable(6)->fields, {});
  fresh();
  press({key::kEnter});  // the alert's "Ok"
  MOS_PEND();
  EXPECT_TRUE(shows("ainda")) << shown;
  EXPECT_EQ(currentArea(), "9");
}

// ---------------------------------------------------------------------------
// The search by name.

TEST_F(Lookup, SearchByName) {
  struct Case {
    const char* name;
    std::vector<int> keys;  // typed into the name field and the list
    std::string cpf;
    bool listOpened;
  };
  std::vector<int> full;
  for (char ch : std::string("maria souza")) full.push_back(ch);
  full.push_back(key::kEnter);
  // Name order runs JOAO, MARCOS, MARIA, PEDRO. An exact name needs no list. mar opens the list on
  // MARCOS, the nearest row, and Down moves to MARIA. Esc on the name opens the list at JOAO. Esc
  // in the list keeps PEDRO, where p placed it.
  const Case cases[] = {
      {"a name typed in full needs no list", full, "22222222222", false},
      {"part of a name opens the list on the nearest row", {'m', 'a', 'r', key::kEnter, key::kEnter},
       "80000000000", true},
      {"the list's choice is taken", {'m', 'a', 'r', key::kEnter, key::kDown, key::kEnter},
       "22222222222", true},
      {"Esc on the name starts from the first name", {key::kEsc, key::kEnter}, "11111111111", true},
      {"Esc in the list takes the row it is on", {'p', key::kEnter, key::kEsc}, "70000000000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    press(c.keys);
    // VER_NOME reports success in every case, including those ended with Esc.
    EXPECT_TRUE(VER_NOME(2, 1));
    EXPECT_EQ(chosenCpf, c.cpf);
    EXPECT_GE(shownTaxpayer, 1);
    EXPECT_EQ(listSeen, c.listOpened);
    EXPECT_EQ(reg().order(), 1);
    EXPECT_EQ(keys->escapesAfterEnd, 0);
  }
  // The name is read one row below the prompt window's corner, 18 columns in.
  EXPECT_EQ(console().screen().rowText(3).substr(19, 2), "P ");
}

}  // namespace
}  // namespace zel::data
