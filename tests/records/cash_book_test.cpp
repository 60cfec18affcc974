#include <gtest/gtest.h>

#include <filesystem>

#include "list_fixture.h"
#include "platform/sys/date.h"

namespace zel::records {
namespace {

using key::kDown;
using key::kEsc;
using key::kUp;

constexpr int kSnap = 0x7ff0;
constexpr int kAlt2 = key::kAlt1 + 1, kAlt3 = key::kAlt1 + 2;

Row entry(const char* type, int day, int month, double value, const char* text, double property = 0) {
  return {{"DT_LC", Value(*Date::fromYmd(2008, month, day))}, {"VALOR", Value(value)},
          {"NROIMO", Value(property)}, {"TIPOCR", Value(type)}, {"DESCR", Value(text)}};
}

// The descriptions on screen, top to bottom, among `names`.
std::vector<std::string> shownOrder(const std::string& screen, const std::vector<std::string>& names) {
  std::vector<std::pair<size_t, std::string>> at;
  for (const std::string& n : names)
    if (size_t p = screen.find(std::string("│"_cp) + n + " "); p != std::string::npos) at.push_back({p, n});
  std::sort(at.begin(), at.end());
  std::vector<std::string> order;
  for (const auto& [p, n] : at) order.push_back(n);
  return order;
}

TEST_F(ListTest, CashBookOrdersByColumnsInAScratchIndexOfTheTerminal) {
  data::dataState().NUSU = "07";
  open(5, "15",
       {entry("D", 15, 3, 300, "ADUBO"), entry("C", 1, 1, 999, "VENDA"), entry("D", 10, 1, 500, "RACAO"),
        entry("D", 15, 3, 100, "SEMENTE"), entry("D", 10, 1, 200, "DIESEL")});
  listState().TIPOCR = "D";
  const std::vector<std::string> names = {"ADUBO", "VENDA", "RACAO", "SEMENTE", "DIESEL"};
  const std::string scratch = root + "/CXORD07.NTX";
  std::vector<std::vector<std::string>> seen;
  bool scratchThere = false;
  console().bindKey(kSnap, [&](const ReadContext&) {
    seen.push_back(shownOrder(screenText(), names));
    scratchThere = std::filesystem::exists(scratch);
  });
  const auto kAltEq = key::kAltEquals;
  script({kSnap, key::kAltO, kSnap, key::kRight, key::kRight, kAltEq, kSnap, key::kAltO, kSnap, kEsc});
  run(5);
  ASSERT_EQ(seen.size(), 4u);
  // Stored order, then by date, then by date and value within a date, then
  // by value alone; the receipt never shows under any order.
  EXPECT_EQ(seen[0], (std::vector<std::string>{"ADUBO", "RACAO", "SEMENTE", "DIESEL"}));
  EXPECT_EQ(seen[1], (std::vector<std::string>{"RACAO", "DIESEL", "ADUBO", "SEMENTE"}));
  EXPECT_EQ(seen[2], (std::vector<std::string>{"DIESEL", "RACAO", "SEMENTE", "ADUBO"}));
  EXPECT_EQ(seen[3], (std::vector<std::string>{"SEMENTE", "DIESEL", "ADUBO", "RACAO"}));
  EXPECT_TRUE(scratchThere);
  // Leaving the list drops the scratch order; the work copy is whole.
  EXPECT_FALSE(std::filesystem::exists(scratch));
  EXPECT_EQ(data::areaTable("15")->order(), 0);
  EXPECT_EQ(texts("15", "DESCR"), names);
}

TEST_F(ListTest, SubtotalSumsTheEntriesShownBetweenTheMarks) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    const char* box;  // the figure after "SUBTOTAL="
  };
  const Case cases[] = {
      // The start mark of a fresh list is the first record in stored order,
      // a receipt the expenses do not show: nothing to sum.
      {"start of the other type", {kAlt3}, "              "},
      {"start to end", {kDown, kAlt2, kDown, kAlt3}, "         60,00"},
      {"one entry", {kDown, kAlt2, kAlt3}, "         20,00"},
      {"end above the start", {kDown, kDown, kAlt2, kUp, kAlt3}, "         40,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data::closeAllAreas();
    std::filesystem::remove(root + "/T15.dbf");
    open(5, "15",
         {entry("C", 1, 1, 1000, "VENDA"), entry("D", 2, 1, 10, "A"), entry("D", 3, 1, 20, "B"),
          entry("C", 4, 1, 5, "X"), entry("D", 5, 1, 40, "C")});
    listState().TIPOCR = "D";
    std::string box;
    console().bindKey(kSnap, [&box](const ReadContext&) { box = screenText(); });
    for (int k : c.keys) script({k});
    script({kSnap, kEsc, kEsc, kEsc});
    run(5);
    const size_t at = box.find("SUBTOTAL=");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(box.substr(at + 9, 14), c.box);
  }
}

TEST_F(ListTest, DeletingAPropertyAsksAboutTheCashBookEntriesThatNameIt) {
  struct Case {
    const char* what;
    int down;                   // rows below the first
    std::vector<int> answers;   // to the deletion, then to the entries
    size_t properties;          // live afterwards
    std::vector<double> nroimo; // the entries' property numbers afterwards
  };
  const Case cases[] = {
      {"named: its entries lose it, the later ones follow", 1, {'S', 'S'}, 2, {1, 0, 2, 0}},
      {"declined at the entries: nothing changes", 1, {'S', 'N'}, 3, {1, 2, 3, 0}},
      {"the first", 0, {'S', 'S'}, 2, {0, 1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data::closeAllAreas();
    std::filesystem::remove(root + "/T12.dbf");
    std::filesystem::remove(root + "/T15.dbf");
    open(5, "15",
         {entry("D", 1, 1, 10, "A", 1), entry("D", 1, 1, 10, "B", 2), entry("D", 1, 1, 10, "C", 3),
          entry("D", 1, 1, 10, "D", 0)});
    open(2, "12",
         {{{"I2_01", Value("SITIO")}}, {{"I2_01", Value("FAZENDA")}}, {{"I2_01", Value("CHACARA")}}});
    for (int i = 0; i < c.down; ++i) script({kDown});
    script({key::kDel});
    for (int a : c.answers) script({a});
    script({kEsc});
    run(1);
    EXPECT_EQ(texts("12", "I2_01").size(), c.properties);
    EXPECT_EQ(numbers("15", "NROIMO"), c.nroimo);
  }
  // A property that no entry names, nor any after it: one question only.
  data::closeAllAreas();
  std::filesystem::remove(root + "/T12.dbf");
  std::filesystem::remove(root + "/T15.dbf");
  open(5, "15", {entry("D", 1, 1, 10, "A", 1)});
  open(2, "12", {{{"I2_01", Value("SITIO")}}, {{"I2_01", Value("FAZENDA")}}});
  script({kDown, key::kDel, 'S', kEsc});
  run(1);
  EXPECT_EQ(texts("12", "I2_01"), (std::vector<std::string>{"SITIO"}));
  EXPECT_EQ(numbers("15", "NROIMO"), (std::vector<double>{1}));
}

}  // namespace
}  // namespace zel::records
