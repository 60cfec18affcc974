/*
 * Tests of the list editor, run through the ListTest fixture. Each test opens work tables by area
 * with given rows, queues keystrokes with script and type, and runs a list by mode number through
 * EDITA or run. It then reads the stored columns back with numbers, texts and column. The tests
 * cover appending and deleting rows, inserting and renumbering line numbers, the cash book's fast
 * entry and type filter, clipboard rules, recomputed totals, the installed declaration runner, and
 * how NestedList restores list state.
 */
#include <gtest/gtest.h>

#include <set>

#include "declaration/lists.h"
#include "list_fixture.h"

namespace zel::records {
namespace {

using key::kDown;
using key::kEnter;
using key::kEsc;

// A key no terminal sends: bound, it copies the screen while a list runs.
constexpr int kSnap = 0x7ff0;

// Builds an asset row with a fixed CPF, an item number, the line number I8_0 and the description
// I8_1; tests use it to set the ITEM and I8_0 sequences they check.
Row asset(double item, double line, const char* text = "") {
  return {{"CPF", Value("12345678909")}, {"ITEM", Value(item)}, {"I8_0", Value(line)},
          {"I8_1", Value(text)}};
}

TEST_F(ListTest, EmptyListTypesTwoRowsWithOwnerAndLineNumbers) {
  open(3, "13", {}, "I8_0");
  shell::shellState().CTIPOATV = " ";
  // Only the digits are typed; the CPF, the line numbers 10 and 20 and ATV_EXTER, copied from
  // CTIPOATV, come from the editor, as the checks below show.
  script({'1', kEnter, kDown, key::kCtrlHome, '2', kEnter, kEsc});
  // EDITA returns the key that ended the list, here the final Esc.
  EXPECT_EQ(EDITA(2), kEsc);
  EXPECT_EQ(numbers("13", "ITEM"), (std::vector<double>{1, 2}));
  EXPECT_EQ(numbers("13", "I8_0"), (std::vector<double>{10, 20}));
  EXPECT_EQ(texts("13", "CPF"), (std::vector<std::string>{"12345678909", "12345678909"}));
  EXPECT_EQ(column("13", "ATV_EXTER"), (std::vector<Value>{Value(" "), Value(" ")}));
  // Leaving a screen's list tells the screen.
  EXPECT_TRUE(shell::shellState().TECLAMUDA);
  EXPECT_EQ(shell::shellState().ULTTECLA, kEsc);
}

TEST_F(ListTest, EnterWrapsToTheNextRowAtTheLastColumn) {
  open(6, "16", {{{"OBSERV", Value("PRIMEIRA")}}});
  // Down past the last row opens the blank row; Enter on the one column
  // goes on to the next blank row.
  script({kDown});
  type("SEGUNDA");
  script({kEnter});
  type("TERCEIRA");
  script({kEnter, kEsc});
  // Mode 8 is the list over area 16, the only area opened here.
  EDITA(8);
  EXPECT_EQ(texts("16", "OBSERV"), (std::vector<std::string>{"PRIMEIRA", "SEGUNDA", "TERCEIRA"}));
}

TEST_F(ListTest, DeletingTheOnlyRecordLeavesTheBlankRowToTypeInto) {
  open(6, "16", {{{"OBSERV", Value("VELHA")}}});
  script({key::kDel, 'S'});
  type("NOVA");
  script({kEnter, kEsc});
  EDITA(8);
  EXPECT_EQ(texts("16", "OBSERV"), (std::vector<std::string>{"NOVA"}));
  // The count includes the deleted record, so two records remain: the old one and the new one
  // typed into the blank row.
  EXPECT_EQ(data::areaTable("16")->recordCount(), 2u);  // the old one is marked deleted
}

TEST_F(ListTest, DeleteAskedAndDeclinedKeepsTheRecord) {
  open(6, "16", {{{"OBSERV", Value("FICA")}}});
  script({key::kDel, 'N', kEsc});
  EDITA(8);
  EXPECT_EQ(texts("16", "OBSERV"), (std::vector<std::string>{"FICA"}));
}

TEST_F(ListTest, InsertRenumbersTheFollowingLinesTakenBeforeTheAppend) {
  open(3, "13", {asset(1, 30), asset(0, 31), asset(0, 32), asset(0, 33), asset(2, 40)}, "I8_0");
  script({key::kIns, 'S', kEsc});
  EDITA(2);
  EXPECT_EQ(numbers("13", "I8_0"), (std::vector<double>{30, 41, 51, 61, 71, 31}));
}

TEST_F(ListTest, SeveralLinesShiftTheFollowingOnlyWhenTheyWouldMeet) {
  struct Case {
    int count;
    std::vector<double> before, after;
  };
  const Case cases[] = {
      {3, {30, 40, 50}, {30, 40, 50, 31, 32, 33}},
      {0, {30, 40}, {30, 40}},
      {3, {30, 32, 50}, {30, 34, 52, 31, 32, 33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    data::closeAllAreas();
    std::vector<Row> rows;
    for (double l : c.before) rows.push_back(asset(1, l));
    open(3, "13", rows, "I8_0");
    script({key::kAltL, '0' + c.count, kEnter, kEsc});
    run(2);
    EXPECT_EQ(numbers("13", "I8_0"), c.after);
    const std::vector<double> lines = numbers("13", "I8_0");
    // However the lines shift, no two records may share a line number.
    EXPECT_EQ(std::set<double>(lines.begin(), lines.end()).size(), lines.size());
  }
}

// Alt+R renumbers the items from the cursor row. Continuation lines with item 0 keep 0, and the
// others count on from 4, so 7 and 9 become 5 and 6.
TEST_F(ListTest, RenumberingSkipsContinuationLinesAndRefusesFromItemZero) {
  open(3, "13", {asset(4, 10), asset(0, 20), asset(7, 30), asset(9, 40)}, "I8_0");
  script({key::kAltR, 'S', kEsc});
  EDITA(2);
  EXPECT_EQ(numbers("13", "ITEM"), (std::vector<double>{4, 0, 5, 6}));

  // Starting on the item-0 row is refused. Enter closes the notice, and the items stay as they
  // were.
  script({kDown, key::kAltR, 'S', kEnter, kEsc});
  EDITA(2);
  EXPECT_EQ(numbers("13", "ITEM"), (std::vector<double>{4, 0, 5, 6}));
}

TEST_F(ListTest, CashBookFastEntryAddsTheNextEntryWithoutEditingThePropertyNumber) {
  open(2, "12", {{{"I2_04", Value(50.0)}}});
  open(5, "15", {});
  listState().TIPOCR = "D";
  type("15012008");
  script({kEnter});
  type("ADUBO");
  script({kEnter});
  type("100");
  // The Enter after the value ends the entry, and the next Enter adds a new blank entry of the
  // list's type D with property number 0.
  script({kEnter, kEnter, kEsc});
  EDITA(5);
  EXPECT_EQ(texts("15", "DESCR"), (std::vector<std::string>{"ADUBO", ""}));
  EXPECT_EQ(texts("15", "TIPOCR"), (std::vector<std::string>{"D", "D"}));
  EXPECT_EQ(numbers("15", "NROIMO"), (std::vector<double>{0, 0}));
  EXPECT_EQ(numbers("15", "VALOR"), (std::vector<double>{100, 0}));
  // The month sums follow the entries (no property named: in full).
  EXPECT_DOUBLE_EQ(declaration::declarationState().TDESRUR[0], 100);
  // The cash book is not a screen's list: leaving it leaves no screen.
  EXPECT_FALSE(shell::shellState().TECLAMUDA);
}

// Only entries whose TIPOCR matches listState().TIPOCR appear, and the column title follows the
// type.
TEST_F(ListTest, CashBookShowsOnlyTheEntriesOfItsType) {
  open(5, "15",
       {{{"DESCR", Value("RECEITA")}, {"TIPOCR", Value("C")}},
        {{"DESCR", Value("DESPESA")}, {"TIPOCR", Value("D")}}});
  listState().TIPOCR = "D";
  std::string screen;
  console().bindKey(kSnap, [&screen](const ReadContext&) { screen = screenText(); });
  script({kSnap, kEsc});
  EDITA(5);
  EXPECT_NE(screen.find("DESPESA"), std::string::npos);
  EXPECT_EQ(screen.find("RECEITA"), std::string::npos);
  EXPECT_NE(screen.find("Descriçäo da Despesa ou Custeio"_cp), std::string::npos);
}

// Alt+M copies the cell under the cursor on row 1. Ctrl+Home and Down then move to row 2, and
// Alt+C pastes over a cell while Alt+V appends a new record. The number of Right presses picks the
// column: 0 is ITEM, 1 the text, 3 the value.
TEST_F(ListTest, ClipboardFollowsTypeAndFieldRules) {
  struct Case {
    const char* name;
    int fromColumnMoves;  // Right presses before Alt M on row 1
    int toColumnMoves;    // Right presses before the paste on row 2
    int paste;
    std::vector<double> items, values;
    size_t rows;
  };
  // Row 1: item 5, value 123.456.789,00; row 2: item 1, value 10.
  const Case cases[] = {
      {"number into number", 0, 0, key::kAltC, {5, 5}, {123456789, 10}, 2},
      {"text into number does nothing", 1, 0, key::kAltC, {5, 1}, {123456789, 10}, 2},
      {"too wide for the field is refused", 3, 0, key::kAltC, {5, 1}, {123456789, 10}, 2},
      {"value into a new record", 3, 3, key::kAltV, {5, 1, 0}, {123456789, 10, 123456789}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::closeAllAreas();
    Row r1 = asset(5, 10, "TRATOR");
    r1.push_back({"I8_2", Value(123456789.0)});
    Row r2 = asset(1, 20, "ARADO");
    r2.push_back({"I8_2", Value(10.0)});
    open(3, "13", {r1, r2}, "I8_0");
    for (int i = 0; i < c.fromColumnMoves; ++i) script({key::kRight});
    // Ctrl+Home returns to the first column before moving down, so toColumnMoves counts from
    // column 1 on row 2.
    script({key::kAltM, key::kCtrlHome, kDown});
    for (int i = 0; i < c.toColumnMoves; ++i) script({key::kRight});
    script({c.paste, kEsc});
    run(2);
    EXPECT_EQ(numbers("13", "ITEM"), c.items);
    EXPECT_EQ(numbers("13", "I8_2"), c.values);
    EXPECT_EQ(column("13", "ITEM").size(), c.rows);
  }
}

// Only RECEXT is typed. RESUS, OPC20US and OPC20RS are computed from it, and the Enter on the
// result column changes none of them.
TEST_F(ListTest, PropertyAbroadValuesRecomputeTheRowAndRefuseTheResults) {
  shell::shellState().CTIPOATV = "X";
  shell::shellState().NVALDOLAR = 2.0;
  open(2, "12", {{{"CPF", Value("12345678909")}, {"VALUSE", Value(2.0)}}});
  // Column 8 (receipts): 1000 -> RESUS 500, OPC20US 100, OPC20RS 200.
  for (int i = 0; i < 7; ++i) script({key::kRight});
  type("1000");
  script({kEnter});  // moves on to the expenses
  script({key::kRight, key::kRight, kEnter, kEnter, kEsc});  // Enter on "Resultado US$"
  EDITA(1);
  EXPECT_EQ(numbers("12", "RECEXT"), (std::vector<double>{1000}));
  EXPECT_EQ(numbers("12", "RESUS"), (std::vector<double>{500}));
  EXPECT_EQ(numbers("12", "OPC20US"), (std::vector<double>{100}));
  EXPECT_EQ(numbers("12", "OPC20RS"), (std::vector<double>{200}));
  // A single property-totals moment is recorded for the whole session.
  EXPECT_EQ(moments, (std::vector<declaration::Moment>{declaration::Moment::kPropertyTotals}));
}

// Two Right presses reach I9_2. Its new value is stored, and one debt-totals moment is recorded.
TEST_F(ListTest, DebtValuesRecomputeTheTotals) {
  open(4, "14", {{{"I9_0", Value(10.0)}, {"I9_1", Value("FINANCIAMENTO")}}}, "I9_0");
  script({key::kRight, key::kRight});
  type("500");
  script({kEnter, kEsc});
  EDITA(3);
  EXPECT_EQ(numbers("14", "I9_2"), (std::vector<double>{500}));
  EXPECT_EQ(moments, (std::vector<declaration::Moment>{declaration::Moment::kDebtTotals}));
}

// installListEditor makes declaration::runList open the list through this editor.
// setListRunner({}) removes it again, so later tests do not inherit the runner.
TEST_F(ListTest, DeclarationListsRunThroughTheInstalledEditor) {
  open(6, "16", {});
  installListEditor();
  type("NOTA");
  script({kEnter, kEsc});
  EXPECT_EQ(declaration::runList(declaration::kNotesList), kEsc);
  EXPECT_EQ(texts("16", "OBSERV"), (std::vector<std::string>{"NOTA"}));
  declaration::setListRunner({});
}

// At the end of its scope, NestedList gives back OPC, PONTEIRO, LAPPEND, TIPOCR and the selected
// area as they were when it was built. CLIPTEX and clipSet keep the nested list's values.
TEST_F(ListTest, AnOuterListGetsItsStateBackFromANestedOne) {
  ListState& ls = listState();
  ls.OPC = 2;
  ls.PONTEIRO = 4;
  ls.LAPPEND = true;
  ls.TIPOCR = "C";
  data::selectArea("13");
  {
    NestedList keep;
    ls.OPC = 5;
    ls.PONTEIRO = 1;
    ls.LAPPEND = false;
    ls.TIPOCR = "D";
    ls.CLIPTEX = Value("COPIADO");
    ls.clipSet = true;
    data::selectArea("15");
  }
  EXPECT_EQ(ls.OPC, 2);
  EXPECT_EQ(ls.PONTEIRO, 4);
  EXPECT_TRUE(ls.LAPPEND);
  EXPECT_EQ(ls.TIPOCR, "C");
  EXPECT_EQ(data::currentArea(), "13");
  // The clipboard is every list's.
  EXPECT_EQ(ls.CLIPTEX, Value("COPIADO"));
}

}  // namespace
}  // namespace zel::records
