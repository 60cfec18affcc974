// The calculator, the dollar table and the clipboard's Alt J in the
// declaration's record lists: each value reaches its cell as a typed one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declaration/lists.h"
#include "declaration/monthly_totals.h"
#include "list_fixture.h"
#include "platform/sys/date.h"

namespace zel::records {
namespace {

using declaration::declarationState;
using key::kAltJ;
using key::kAltS;
using key::kAltU;
using key::kCtrlEnter;
using key::kDown;
using key::kEnter;
using key::kEsc;
using key::kRight;

class ListKeysTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    shell::shellState().CTIPOATV = " ";
    // The dollar table is itself a list the editor runs.
    installListEditor();
  }
  void TearDown() override {
    declaration::setListRunner({});
    ListTest::TearDown();
  }
  // One asset with a value, on line 10.
  void oneAsset(const char* text, double value) {
    open(3, "13", {{{"ITEM", Value(1.0)}, {"I8_0", Value(10.0)}, {"I8_1", Value(text)},
                    {"I8_2", Value(value)}}},
         "I8_0");
  }
  void toColumn(int col) {
    for (int i = 1; i < col; ++i) script({kRight});
  }
  void calculate(std::string_view typed) {
    script({kAltS});
    type(typed);
    script({kCtrlEnter});
  }
};

TEST_F(ListKeysTest, CalculatorResultGoesIntoNumberAndTextCellsAndNeverIntoADate) {
  // A number takes the result; a text gets it after a blank, in the money
  // mask.
  oneAsset("TRATOR", 100);
  toColumn(4);
  calculate("250*4");
  script({key::kLeft, key::kLeft});
  calculate("1234.5");
  script({kEsc});
  run(2);
  EXPECT_EQ(numbers("13", "I8_2"), (std::vector<double>{1000}));
  EXPECT_EQ(texts("13", "I8_1"), (std::vector<std::string>{"TRATOR 1.234,50"}));

  // The cash book's date is left alone; its value takes the result and the
  // month sums follow.
  data::closeAllAreas();
  open(2, "12", {});
  listState().TIPOCR = "C";
  open(5, "15", {{{"DT_LC", Value(*Date::fromYmd(2008, 3, 10))}, {"VALOR", Value(5.0)},
                  {"TIPOCR", Value("C")}, {"DESCR", Value("LEITE")}}});
  calculate("7");
  toColumn(3);
  calculate("40+2");
  script({kEsc});
  run(5);
  EXPECT_EQ(column("15", "DT_LC"), (std::vector<Value>{Value(*Date::fromYmd(2008, 3, 10))}));
  EXPECT_EQ(numbers("15", "VALOR"), (std::vector<double>{42}));
  EXPECT_DOUBLE_EQ(declarationState().TRECRUR[2], 42);
}

TEST_F(ListKeysTest, CalculatorOnTheBlankRowAddsNothingAndATooWideResultIsRefused) {
  open(3, "13", {}, "I8_0");
  toColumn(4);
  calculate("99");
  script({kEsc});
  run(2);
  EXPECT_EQ(data::areaTable("13")->recordCount(), 0u);

  // The asset value holds eight digits before the cents.
  data::closeAllAreas();
  oneAsset("TRATOR", 100);
  toColumn(4);
  calculate("999999999*10");
  script({kEnter, kEsc});
  run(2);
  EXPECT_EQ(numbers("13", "I8_2"), (std::vector<double>{100}));
}

TEST_F(ListKeysTest, AltUConvertsAnAssetValueThroughTheMonthlyTable) {
  struct Case {
    const char* name;
    std::vector<int> inTable;  // keys in the conversion table before Esc
    std::string typed;
    double stored;
  };
  const Case cases[] = {
      {"January's reais typed: their total", {}, "1000", 1000},
      // 100 dollars in February at 1.7541.
      {"February's dollars typed: the reais total", {kDown, kRight}, "100", 175.41},
      {"the table left unchanged: the value stays", {}, "", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::closeAllAreas();
    declaration::resetDeclarationState();
    oneAsset("TRATOR", 100);
    toColumn(4);
    script({kAltU});
    for (int k : c.inTable) script({k});
    if (!c.typed.empty()) {
      type(c.typed);
      script({kEnter});
    }
    script({kEsc, kEsc});
    run(2);
    EXPECT_EQ(numbers("13", "I8_2"), (std::vector<double>{c.stored}));
  }
  // On the description Alt U opens no table and changes nothing.
  data::closeAllAreas();
  declaration::resetDeclarationState();
  oneAsset("TRATOR", 100);
  toColumn(2);
  script({kAltU});
  type("1000");
  script({kEnter, kEsc, kEsc});
  run(2);
  EXPECT_EQ(numbers("13", "I8_2"), (std::vector<double>{100}));
}

TEST_F(ListKeysTest, AltUOnADebtValueRecomputesTheDebtTotals) {
  open(4, "14", {{{"I9_0", Value(10.0)}, {"I9_1", Value("FINANCIAMENTO")}, {"I9_3", Value(9.0)}}},
       "I9_0");
  toColumn(4);
  script({kAltU});
  type("500");
  script({kEnter, kEsc, kEsc});
  run(3);
  EXPECT_EQ(numbers("14", "I9_3"), (std::vector<double>{500}));
  EXPECT_EQ(moments, (std::vector<declaration::Moment>{declaration::Moment::kDebtTotals}));
}

TEST_F(ListKeysTest, AltJAppendsTheClipboardToTheDescriptionUnlessDeclined) {
  struct Case {
    const char* name;
    Value clip;
    int answer;
    std::string description;  // before
    std::string stored;
  };
  const std::string long500(500, 'A');
  const Case cases[] = {
      {"confirmed", Value("ADQ 2001  "), 'S', "TRATOR", "TRATORADQ 2001"},
      {"declined", Value("ADQ 2001"), 'N', "TRATOR", "TRATOR"},
      {"a number in the clipboard", Value(5.0), 'S', "TRATOR", "TRATOR"},
      {"cut at the field's 512 characters", Value("0123456789ABCDEFGHIJ"), 'S', long500,
       long500 + "0123456789AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::closeAllAreas();
    oneAsset(c.description.c_str(), 0);
    listState().CLIPTEX = c.clip;
    listState().clipSet = true;
    toColumn(2);
    script({kAltJ, c.answer, kEsc});
    run(2);
    EXPECT_EQ(texts("13", "I8_1"), (std::vector<std::string>{c.stored}));
  }
  // Only the asset list's description takes it.
  data::closeAllAreas();
  open(4, "14", {{{"I9_0", Value(10.0)}, {"I9_1", Value("FINANCIAMENTO")}}}, "I9_0");
  listState().CLIPTEX = Value(" BANCO");
  toColumn(2);
  script({kAltJ, 'S', kEsc});
  run(3);
  EXPECT_EQ(texts("14", "I9_1"), (std::vector<std::string>{"FINANCIAMENTO"}));
}

}  // namespace
}  // namespace zel::records
