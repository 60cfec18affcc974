#include "records/list_checks.h"

#include <gtest/gtest.h>

#include "list_fixture.h"
#include "platform/sys/date.h"

namespace zel::records {
namespace {

using key::kEnter;
using key::kEsc;

// The checks through typing into the properties and assets lists.
class CheckTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    referenceTables();
  }
  // The asset codes and the countries the checks look up.
  void referenceTables() {
    open(21, "21", {{{"CODBEM", Value(11.0)}, {"DESCBENS", Value("TERRA NUA")}}}, "CODBEM");
    open(60, "60", {{{"CODPAIS", Value("ARG")}, {"NOMPAIS", Value("ARGENTINA")}}}, "CODPAIS");
  }
  // Types `typed` into column `col` of the first row of list `mode` (the
  // field is full, so the edit ends), then the keys `after` (answers to
  // notices, menus and lists), and leaves.
  void typeInto(int mode, int col, std::string_view typed, std::initializer_list<int> after) {
    for (int i = 1; i < col; ++i) script({key::kRight});
    type(typed);
    script(after);
    script({kEsc, kEsc});
    run(mode);
  }
};

TEST_F(CheckTest, PropertyCodesAreReplacedThroughTheirMenusAndSharesRefused) {
  struct Case {
    const char* name;
    int col;
    std::string typed;
    std::vector<int> answers;
    std::string field;
    double stored;
  };
  const Case cases[] = {
      {"exploitation 12 taken as it is", 1, "12", {}, "I2_07", 12},
      {"exploitation 7 opens the menu; 9 gives 19", 1, "7", {'9'}, "I2_07", 19},
      {"condition 0: keys other than 1 to 6 ignored", 3, "0", {'8', '3'}, "I2_05", 3},
      {"share 100 taken", 2, "100", {}, "I2_04", 100},
      {"share 100.01 refused", 2, "10001", {kEnter}, "I2_04", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::closeAllAreas();
    open(2, "12", {{{"I2_04", Value(50.0)}, {"I2_07", Value(10.0)}, {"I2_05", Value(1.0)}}});
    for (int i = 1; i < c.col; ++i) script({key::kRight});
    type(c.typed);
    script({kEnter});
    for (int k : c.answers) script({k});
    script({kEsc, kEsc});
    run(1);
    EXPECT_EQ(numbers("12", c.field), (std::vector<double>{c.stored}));
  }
}

TEST_F(CheckTest, AssetCodesSituationsAndCountriesThroughTypingAndTheClipboard) {
  struct Case {
    const char* name;
    bool abroad;
    int col;
    std::string typed;  // empty: pasted from the next row's same column
    int answer;  // closes the notice, or leaves the list
    std::string field;
    Value stored;
  };
  const Case cases[] = {
      {"code in the table", false, 3, "11", kEsc, "CODIGO", Value(11.0)},
      {"code missing: the list, Esc gives 0", false, 3, "55", kEsc, "CODIGO", Value(0.0)},
      {"code missing: the list, Enter takes its row", false, 3, "55", kEnter, "CODIGO",
       Value(11.0)},
      {"code pasted goes through the list too", false, 3, "", kEsc, "CODIGO", Value(0.0)},
      {"situation 5: the codes shown, 0 stored", false, 5, "5", kEnter, "I8_4", Value(0.0)},
      {"situation 2 with typed totals", false, 5, "2", kEsc, "I8_4", Value(2.0)},
      {"country known", true, 5, "ARG", kEsc, "I8_3", Value("ARG")},
      {"country unknown: the list, Esc leaves it blank", true, 5, "XYZ", kEsc, "I8_3",
       Value("   ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::closeAllAreas();
    referenceTables();
    shell::shellState().CTIPOATV = c.abroad ? "X" : " ";
    Row second = {{"I8_0", Value(20.0)}, {"CODIGO", Value(77.0)}};
    open(3, "13", {{{"I8_0", Value(10.0)}}, second}, "I8_0");
    if (c.typed.empty()) {
      for (int i = 1; i < c.col; ++i) script({key::kRight});
      script({key::kDown, key::kAltM, key::kUp, key::kAltC, c.answer, kEsc});
      run(2);
    } else {
      typeInto(2, c.col, c.typed, {c.answer});
    }
    EXPECT_EQ(column("13", c.field).front(), c.stored);
  }
}

// A pasted value meets the column's check as a typed one does; a value of
// another type than the field's is not pasted at all.
TEST_F(CheckTest, PastedValuesMeetTheColumnsChecks) {
  const Value march10(*Date::fromYmd(2008, 3, 10));
  const Value may5(*Date::fromYmd(2008, 5, 5));
  struct Case {
    const char* name;
    int mode;
    bool abroad;
    int col;
    Value clip;
    std::vector<int> answers;  // to a refusal, a notice or a list
    std::string area, field;
    Value stored;
  };
  const Case cases[] = {
      {"share 75", 1, false, 2, Value(75.0), {}, "12", "I2_04", Value(75.0)},
      {"share above 100 refused", 1, false, 2, Value(150.0), {kEnter}, "12", "I2_04", Value(50.0)},
      {"share below 0 refused", 1, false, 2, Value(-5.0), {kEnter}, "12", "I2_04", Value(50.0)},
      {"exploitation 7: its menu, 9 gives 19", 1, false, 1, Value(7.0), {'9'}, "12", "I2_07",
       Value(19.0)},
      {"situation 5: the codes shown, 0 stored", 2, false, 5, Value(5.0), {kEnter}, "13", "I8_4",
       Value(0.0)},
      {"situation 2 with typed totals", 2, false, 5, Value(2.0), {}, "13", "I8_4", Value(2.0)},
      {"country known", 2, true, 5, Value("ARG"), {}, "13", "I8_3", Value("ARG")},
      {"country unknown: the list, Esc leaves it blank", 2, true, 5, Value("XYZ"), {kEsc}, "13",
       "I8_3", Value("   ")},
      {"a date into the entry's date", 5, false, 1, may5, {}, "15", "DT_LC", may5},
      {"a date into the entry's value does nothing", 5, false, 3, may5, {}, "15", "VALOR",
       Value(5.0)},
      {"a text into the entry's date does nothing", 5, false, 1, Value("05/05/2008"), {}, "15",
       "DT_LC", march10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::closeAllAreas();
    referenceTables();
    shell::shellState().CTIPOATV = c.abroad ? "X" : " ";
    listState().TIPOCR = "C";
    open(2, "12", {{{"I2_04", Value(50.0)}, {"I2_07", Value(10.0)}, {"I2_05", Value(1.0)}}});
    open(3, "13", {{{"I8_0", Value(10.0)}, {"I8_1", Value("TRATOR")}}}, "I8_0");
    open(5, "15", {{{"DT_LC", march10}, {"VALOR", Value(5.0)}, {"TIPOCR", Value("C")},
                    {"DESCR", Value("LEITE")}}});
    data::selectArea(c.area);
    listState().CLIPTEX = c.clip;
    listState().clipSet = true;
    for (int i = 1; i < c.col; ++i) script({key::kRight});
    script({key::kAltC});
    for (int k : c.answers) script({k});
    script({kEsc, kEsc});
    run(c.mode);
    EXPECT_EQ(column(c.area, c.field), (std::vector<Value>{c.stored}));
  }
}

TEST_F(CheckTest, SaleOnCreditIsBookedAsAReceiptInTheCashBook) {
  declaration::declarationState().SO_TOTAL = false;
  open(2, "12", {});
  open(5, "15", {});
  open(3, "13", {{{"I8_0", Value(10.0)}, {"I8_1", Value("TRATOR")}}}, "I8_0");
  for (int i = 1; i < 5; ++i) script({key::kRight});
  script({'3', 'S'});  // the booking question
  // The receipts of the cash book: one entry.
  type("10032008");
  script({kEnter});
  type("VENDA TRATOR");
  script({kEnter});
  type("2000");
  // Back in the assets: the situation is the last column Enter goes
  // through, so the cursor goes to the first column of the row below.
  constexpr int kSnap = 0x7ff0;
  int col = 0, row = 0;
  console().bindKey(kSnap, [&](const ReadContext&) {
    col = listState().PONTEIRO;
    row = listState().PONTVERT;
  });
  script({kEnter, kEsc, kSnap, kEsc});
  run(2);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(numbers("13", "I8_4"), (std::vector<double>{3}));
  EXPECT_EQ(texts("15", "DESCR"), (std::vector<std::string>{"VENDA TRATOR"}));
  EXPECT_EQ(texts("15", "TIPOCR"), (std::vector<std::string>{"C"}));
  EXPECT_DOUBLE_EQ(declaration::declarationState().TRECRUR[2], 2000);
}

}  // namespace
}  // namespace zel::records
