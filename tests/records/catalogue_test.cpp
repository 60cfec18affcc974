// The description catalogues from the lists they feed, the register's
// marking and status lists, the printers and the directory lists.
#include <gtest/gtest.h>

#include "../support/holder_process.h"
#include "list_fixture.h"

namespace zel::records {
namespace {

using key::kDown;
using key::kEnter;
using key::kEsc;

// A key code that SetUp binds to a snapshot. Each time the script reaches it, the current screen
// text is appended to snaps, so a test can compare screens at chosen points in its key sequence.
constexpr int kSnap = 0x7ff0;

// ListTest with screen snapshots and helpers for the catalogue, register, printer and directory
// lists.
class CatalogueTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    // snaps is never cleared, so within one test the snapshot indices count across every run,
    // cases included.
    console().bindKey(kSnap, [this](const ReadContext&) { snaps.push_back(screenText()); });
  }
  static std::string row(const std::string& screen, int r) {
    size_t at = 0;
    for (int i = 0; i < r; ++i) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  }
  // The asset and debt catalogue, shared like the program's.
  void assetCatalogue(const std::vector<Row>& rows) { open(22, "22", rows, "DESCRICAO", true); }
  std::vector<std::string> snaps;
};

// A catalogue row: description, and a code that defaults to 0.
Row described(const char* text, double code = 0) {
  return {{"DESCRICAO", Value(text)}, {"CODIGO", Value(code)}};
}

TEST_F(CatalogueTest, RowTakenFromTheCatalogueGoesFirstAndTheDebtListComesBackWhole) {
  assetCatalogue({described("EMPRESTIMO BANCO DO BRASIL S.A. CUSTEIO AGRICOLA SAFRA 2008")});
  open(4, "14", {{{"I9_0", Value(10.0)}, {"I9_1", Value("FINANCIAMENTO")}}}, "I9_0");
  // Three snapshots: the debts list, the catalogue opened with Alt+F5, and the debts list again
  // after Ctrl+Enter takes the catalogue row. Esc then ends the list.
  script({kSnap, key::kAltF5, kSnap, key::kCtrlEnter, kSnap, kEsc});
  EXPECT_EQ(EDITA(3), kEsc);
  // Debts keep the first 46 characters, on a line before the first one.
  EXPECT_EQ(texts("14", "I9_1"), (std::vector<std::string>{
                                     "FINANCIAMENTO",
                                     "EMPRESTIMO BANCO DO BRASIL S.A. CUSTEIO AGRICO"}));
  // The first line is 10, so the new line takes 9, one below it; that puts it first in I9_0 order.
  EXPECT_EQ(numbers("14", "I9_0"), (std::vector<double>{10, 9}));
  ASSERT_EQ(snaps.size(), 3u);
  // The catalogue runs with its own footer and columns ...
  EXPECT_NE(row(snaps[1], 24).find("Anote dados repetitivos nas declara"), std::string::npos);
  EXPECT_NE(snaps[1].find("Cod."), std::string::npos);
  // ... and the debts come back as they were: columns, footer, mode.
  EXPECT_EQ(row(snaps[2], 24), row(snaps[0], 24));
  EXPECT_EQ(row(snaps[2], 4), row(snaps[0], 4));
  EXPECT_NE(row(snaps[2], 4).find("Até 2007"_cp), std::string::npos);
  // The list mode is 3 again after the catalogue has run.
  EXPECT_EQ(listState().OPC, 3);
  // The new line is the first shown.
  EXPECT_NE(snaps[2].find("EMPRESTIMO BANCO"), std::string::npos);
}

TEST_F(CatalogueTest, EscInTheCatalogueAddsNothingAndCtrlEnterOnItsBlankRowStaysInIt) {
  assetCatalogue({});
  open(3, "13", {{{"I8_0", Value(10.0)}, {"I8_1", Value("TRATOR")}}}, "I8_0");
  // The empty catalogue opens on its blank row: Ctrl+Enter there takes nothing.
  script({key::kAltF5, key::kCtrlEnter, kEsc, kEsc});
  run(2);
  EXPECT_EQ(texts("13", "I8_1"), (std::vector<std::string>{"TRATOR"}));
  // Leaving through the catalogue's blank row stores no record in the catalogue either.
  EXPECT_TRUE(column("22", "DESCRICAO").empty());
}

TEST_F(CatalogueTest, CtrlEnterStoresADescriptionInTheCatalogueOnce) {
  struct Case {
    int mode;
    std::string area, catalogueArea, field;
    std::vector<std::string> descriptions, types;
    std::vector<double> codes;
  };
  // Mode 2 stores the asset's text with its code 41 next to the existing TRATOR, whose code stays
  // 0. Mode 3 stores the debt's text with code 0. Mode 5 stores the cash book entry in area 23
  // with its type D.
  const Case cases[] = {
      {2, "13", "22", "DESCRICAO", {"TRATOR", "TRATOR VERDE"}, {}, {0, 41}},
      {3, "14", "22", "DESCRICAO", {"TRATOR", "FINANCIAMENTO"}, {}, {0, 0}},
      {5, "15", "23", "DESCR", {"TRATOR", "LEITE"}, {"C", "D"}, {}},
  };
  // Each case closes every area and reopens both catalogues, so a case starts from the single
  // TRATOR row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    data::closeAllAreas();
    assetCatalogue({described("TRATOR")});
    open(23, "23", {{{"DESCR", Value("TRATOR")}, {"TIPOCR", Value("C")}}}, "DESCR", true);
    open(2, "12", {});
    // The cash book list shows type D, the type of the LEITE entry.
    listState().TIPOCR = "D";
    switch (c.mode) {
      case 2:
        open(3, "13",
             {{{"I8_0", Value(10.0)}, {"I8_1", Value("TRATOR VERDE")}, {"CODIGO", Value(41.0)}}},
             "I8_0");
        break;
      case 3:
        open(4, "14", {{{"I9_0", Value(10.0)}, {"I9_1", Value("FINANCIAMENTO")}}}, "I9_0");
        break;
      default:
        open(5, "15", {{{"DESCR", Value("LEITE")}, {"TIPOCR", Value("D")}}});
        break;
    }
    // Twice: the second finds it there.
    script({key::kCtrlEnter, key::kCtrlEnter, kEsc});
    // The mode selects the list over the area opened in the switch: 2 for 13, 3 for 14, 5 for 15.
    run(c.mode);
    EXPECT_EQ(texts(c.catalogueArea, c.field), c.descriptions);
    // Only the cash book case stores a type, and only the asset and debt cases store codes.
    if (!c.types.empty()) {
      EXPECT_EQ(texts("23", "TIPOCR"), c.types);
    }
    if (!c.codes.empty()) {
      EXPECT_EQ(numbers("22", "CODIGO"), c.codes);
    }
  }
}

TEST_F(CatalogueTest, CashBookCatalogueRowsCarryATypeAndTheTakenRowSwitchesTheList) {
  open(2, "12", {});
  open(23, "23", {{{"DESCR", Value("VENDA DE GADO")}, {"TIPOCR", Value("C")}}}, "DESCR", true);
  open(5, "15",
       {{{"DT_LC", Value(*Date::fromYmd(2008, 5, 20))}, {"DESCR", Value("RACAO")},
         {"VALOR", Value(50.0)}, {"TIPOCR", Value("D")}}});
  listState().TIPOCR = "D";
  // Alt+F2 opens the cash book catalogue from an expense entry. Ctrl+Enter takes VENDA DE GADO, a
  // receipt, and the list comes back showing receipts.
  script({kSnap, key::kAltF2, key::kCtrlEnter, kSnap, kEsc});
  run(5);
  // The entry is a receipt, dated as the entry the catalogue was opened from.
  EXPECT_EQ(texts("15", "DESCR"), (std::vector<std::string>{"RACAO", "VENDA DE GADO"}));
  EXPECT_EQ(texts("15", "TIPOCR"), (std::vector<std::string>{"D", "C"}));
  EXPECT_EQ(column("15", "DT_LC").back(), Value(*Date::fromYmd(2008, 5, 20)));
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_NE(snaps[0].find("Descriçäo da Despesa ou Custeio"_cp), std::string::npos);
  EXPECT_NE(snaps[1].find("Descriçäo do Rendimento"_cp), std::string::npos);
  // RACAO is an expense, so it vanishes once the list shows type C.
  EXPECT_EQ(snaps[1].find("RACAO"), std::string::npos);

  // A row added to the catalogue gets the list's type, which also replaces
  // a type other than C or D.
  listState().TIPOCR = "D";
  // Down opens the blank row. ADUBO fills the description, and X typed into the type column is
  // stored as D.
  script({kDown});
  type("ADUBO");
  script({kEnter});
  type("X");
  script({kEnter, kEsc});
  run(17);
  EXPECT_EQ(texts("23", "DESCR"), (std::vector<std::string>{"VENDA DE GADO", "ADUBO"}));
  EXPECT_EQ(texts("23", "TIPOCR"), (std::vector<std::string>{"C", "D"}));
}

TEST_F(CatalogueTest, ARowLockedByAnotherProcessIsNotWritten) {
  assetCatalogue({described("ARADO"), described("GRADE")});
  const std::string path = root + "/T22.dbf";
  // A second process opens T22.dbf shared and locks record 1, ARADO, until release.
  test_support::Holder holder(path, db::OpenMode::kShared,
                              [](db::Table& t) { return t.lockRecord(1).ok(); });
  ASSERT_TRUE(holder.ready());
  // An edit of the held row, Del of it, and an edit of the free row.
  type("ARADO VELHO");
  // Three edits are attempted: ARADO's description is replaced and committed, ARADO is deleted
  // with S, and then, after Down and Ctrl+Home, GRADE is edited on the free row.
  script({kEnter, key::kDel, 'S', kDown, key::kCtrlHome});
  type("GRADE NOVA");
  script({kEnter, kSnap, kEsc});
  run(16);
  // Neither the edit nor the deletion of the held row reaches the file; only GRADE changes, and no
  // code is written.
  EXPECT_EQ(texts("22", "DESCRICAO"), (std::vector<std::string>{"ARADO", "GRADE NOVA"}));
  EXPECT_EQ(numbers("22", "CODIGO"), (std::vector<double>{0, 0}));
  EXPECT_TRUE(holder.release());
}

TEST_F(CatalogueTest, AppendRefusedWhileAnotherProcessHoldsTheCatalogueWritesNothing) {
  assetCatalogue({});
  open(4, "14", {{{"I9_0", Value(10.0)}, {"I9_1", Value("FINANCIAMENTO")}}}, "I9_0");
  // The holder takes the lock on the whole file, so Ctrl+Enter from the debts list cannot append
  // to the catalogue.
  test_support::Holder holder(root + "/T22.dbf", db::OpenMode::kShared,
                              [](db::Table& t) { return t.lockFile().ok(); });
  ASSERT_TRUE(holder.ready());
  script({key::kCtrlEnter, kEsc});
  run(3);
  EXPECT_TRUE(column("22", "DESCRICAO").empty());
  EXPECT_TRUE(holder.release());
}

// A register row. The mark defaults to a blank, which texts reads back as an empty string.
Row taxpayer(const char* cpf, const char* name, double status, const char* mark = " ") {
  return {{"CPF", Value(cpf)}, {"NOMECONTR", Value(name)}, {"ESTATUS", Value(status)},
          {"IMPRE", Value(mark)}};
}

class RegisterTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The status descriptions that the status list shows, keyed by COD: 1 PENDENTE, 2 ENTREGUE.
    open(44, "44",
         {{{"COD", Value(1.0)}, {"DESCRICAO", Value("PENDENTE")}},
          {{"COD", Value(2.0)}, {"DESCRICAO", Value("ENTREGUE")}}},
         "COD", true);
  }
  // Shared and in CPF order, or with the name and status orders too.
  void taxpayers(bool allOrders = false) {
    // The last argument opens the table shared only when no extra indexes are wanted. With
    // allOrders, the name and status indexes are added after CPF.
    db::Table& t = open(9, "9",
                        {taxpayer("22222222222", "BRUNO", 1), taxpayer("11111111111", "CARLA", 2),
                         taxpayer("33333333333", "ANA", 2)},
                        "CPF", !allOrders);
    if (!allOrders) return;
    ASSERT_TRUE(t.createIndex(root + "/T9B.ntx", "UPPER(NOMECONTR)").ok());
    ASSERT_TRUE(t.createIndex(root + "/T9C.ntx", "ESTATUS").ok());
    // Order 1 is the CPF index, and goTop moves to its first record; the status test expects this
    // order back at the end.
    ASSERT_TRUE(t.setOrder(1).ok());
    ASSERT_TRUE(t.goTop().ok());
  }
};

TEST_F(RegisterTest, MarksTakeSNOrBlankThroughTypingAndTheClipboardAndAddNoRows) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::vector<std::string> marks;
  };
  ListState& ls = listState();
  const Case cases[] = {
      // The cursor starts in the mark column: the first three are frozen.
      {"S typed", {'S'}, {"", "S", ""}},  // CPF order: CARLA first
      {"X typed is refused", {'X', kEnter, kEsc}, {"", "", ""}},
      {"Left stays in the mark column", {key::kLeft, key::kLeft, 'N'}, {"", "N", ""}},
      {"X pasted is refused", {key::kAltC, kEnter}, {"", "", ""}},
      {"pasting below the last row adds none", {kDown, kDown, kDown, key::kAltV},
       {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::closeAllAreas();
    taxpayers();
    // The clipboard holds X in every case, so Alt+C pastes X and Alt+V pastes X below the last
    // row.
    ls.CLIPTEX = Value("X");
    ls.clipSet = true;
    for (int k : c.keys) script({k});
    script({kEsc});
    run(19);
    // The marks are read in record order: BRUNO, CARLA, ANA. CARLA, first in CPF order, is the
    // second record.
    EXPECT_EQ(texts("9", "IMPRE"), c.marks);
  }
}

TEST_F(RegisterTest, MarkingAllTakesTheTableLockOrWritesNothing) {
  taxpayers();
  // Alt+= marks every row S.
  script({key::kAltEquals, kEsc});
  run(19);
  EXPECT_EQ(texts("9", "IMPRE"), (std::vector<std::string>{"S", "S", "S"}));
  {
    // While another process holds record 2, Alt+- cannot take the table lock, and every mark stays
    // S.
    test_support::Holder holder(root + "/T9.dbf", db::OpenMode::kShared,
                                [](db::Table& t) { return t.lockRecord(2).ok(); });
    ASSERT_TRUE(holder.ready());
    script({key::kAltMinus, kEsc});
    run(19);
    EXPECT_EQ(texts("9", "IMPRE"), (std::vector<std::string>{"S", "S", "S"}));
  }
  // The holder is released at the end of its block, so Alt+- now clears all three marks.
  script({key::kAltMinus, kEsc});
  run(19);
  EXPECT_EQ(texts("9", "IMPRE"), (std::vector<std::string>{"", "", ""}));
}

TEST_F(RegisterTest, StatusListShowsTheDescriptionsInStatusOrderAndGoesBackToCpfOrder) {
  taxpayers(true);
  shell::shellState().OPCAO_1 = 27;
  script({kSnap, key::kF1, kSnap, kEsc});
  run(21);
  ASSERT_EQ(snaps.size(), 2u);
  // Status order: BRUNO (1) first; then by name: ANA first.
  EXPECT_LT(snaps[0].find("BRUNO"), snaps[0].find("CARLA"));
  EXPECT_NE(snaps[0].find("PENDENTE"), std::string::npos);
  EXPECT_NE(snaps[0].find("ENTREGUE"), std::string::npos);
  EXPECT_LT(snaps[1].find("ANA"), snaps[1].find("BRUNO"));
  EXPECT_EQ(data::areaTable("9")->order(), 1);
}

// The printer table opens with no index and shared.
TEST_F(CatalogueTest, PrinterRowsCanBeAddedAndTheListSaysHowToChoose) {
  open(41, "41", {{{"CONFIM", Value("S")}, {"NOMEIMP", Value("MATRICIAL")}}}, "", true);
  // Down opens the blank row, Right moves to NOMEIMP, and Enter starts the edit that LASER fills.
  script({kSnap, kDown, key::kRight, kEnter});
  type("LASER");
  script({kEnter, kEsc});
  run(33);
  EXPECT_EQ(texts("41", "NOMEIMP"), (std::vector<std::string>{"MATRICIAL", "LASER"}));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(row(snaps[0], 24).find("Selecione a impressora com [S]"), std::string::npos);
}

TEST_F(CatalogueTest, DirectoryLettersAreRefusedThroughTypingAndTheClipboard) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    const char* clip;
    std::string mark;
  };
  const Case cases[] = {
      {"N typed", {'N'}, "", "N"},
      {"X typed is refused", {'X', kEnter, kEsc}, "", "S"},
      {"N pasted", {key::kAltC}, "N", "N"},
      {"X pasted is refused", {key::kAltC, kEnter}, "X", "S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::closeAllAreas();
    open(26, "26", {{{"SELEC", Value("S")}, {"DIRETOR", Value("C:\\")}}}, "", true);
    ListState& ls = listState();
    // The clipboard counts as set only when the case supplies text, so the typed cases paste
    // nothing.
    ls.clipSet = *c.clip != 0;
    ls.CLIPTEX = Value(c.clip);
    for (int k : c.keys) script({k});
    script({kEsc});
    run(14);
    // SELEC starts as S, so a refused letter leaves S stored.
    EXPECT_EQ(texts("26", "SELEC"), (std::vector<std::string>{c.mark}));
  }
}

}  // namespace
}  // namespace zel::records
