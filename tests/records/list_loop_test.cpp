// What the key loop of every list shows: bursts of moves, the terminal's
// cursor, column widths, lists only shown and the session's Alt U.
#include <gtest/gtest.h>

#include <filesystem>

#include "list_fixture.h"

namespace zel::records {
namespace {

constexpr int kSnap = 0x7ff0;

TEST_F(ListTest, BurstOfDownKeysIsShownOnceItEnds) {
  std::vector<Row> notes;
  for (int i = 1; i <= 60; ++i) notes.push_back({{"OBSERV", Value("NOTA " + std::to_string(i))}});
  open(6, "16", notes);
  for (int i = 0; i < 40; ++i) script({key::kDown});
  std::string screen;
  int row = 0, presents = 0;
  console().bindKey(kSnap, [&](const ReadContext&) {
    presents = keys->presents;
    screen = screenText();
    row = listState().PONTVERT;
  });
  script({kSnap, key::kEsc});
  const int before = keys->presents;
  EDITA(8);
  // Not a screen per key: the list entered, the burst ended.
  EXPECT_LE(presents - before, 3);
  // No key lost: the cursor stands on note 41, the last row shown.
  EXPECT_EQ(row, 12);
  EXPECT_NE(screen.find("NOTA 41"), std::string::npos);
  EXPECT_NE(screen.find("NOTA 30"), std::string::npos);
  EXPECT_EQ(screen.find("NOTA 29 "), std::string::npos);
}

TEST_F(ListTest, TheTerminalCursorStandsOnTheCurrentCell) {
  open(6, "16", {{{"OBSERV", Value("PRIMEIRA")}}, {{"OBSERV", Value("SEGUNDA")}}});
  // Where the cursor is against where it should be: the first data row
  // is screen row 8, the cell starts at column 10.
  std::vector<std::pair<int, int>> at, want;
  console().bindKey(kSnap, [&](const ReadContext&) {
    at.push_back({console().row(), console().col()});
    want.push_back({7 + listState().PONTVERT, 10});
  });
  // On entering, after a move, after a confirmed cell.
  script({kSnap, key::kDown, kSnap, key::kEnter, key::kEnter, kSnap, key::kEsc});
  EDITA(8);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_EQ(at, want);
  EXPECT_EQ(at[1], (std::pair<int, int>{9, 10}));
}

TEST_F(ListTest, ColumnsKeepTheirWidthFromAnEmptyListToAFullOne) {
  shell::shellState().CTIPOATV = " ";
  std::string empty, full;
  console().bindKey(kSnap, [&](const ReadContext&) { empty = console().screen().rowText(9); });
  open(2, "12", {});
  script({kSnap, key::kEsc});
  EDITA(1);
  data::closeAllAreas();
  std::filesystem::remove(root + "/T12.dbf");
  console().bindKey(kSnap, [&](const ReadContext&) { full = console().screen().rowText(9); });
  open(2, "12",
       {{{"I2_01", Value("FAZENDA BOA VISTA DO NORTE")}, {"I2_03", Value("12345678")}}});
  script({kSnap, key::kEsc});
  EDITA(1);
  // The heading row: every heading at the same column either way.
  ASSERT_FALSE(empty.empty());
  EXPECT_EQ(empty, full);
  EXPECT_NE(full.find("Nome do Imóvel    "_cp), std::string::npos) << "18 wide, as the cells";
}

TEST_F(ListTest, AListOnlyShownWithItsTableClosedWaitsForNoKey) {
  shell::shellState().SO_MOS = 0;
  EDITA(8);
  EXPECT_EQ(keys->escapesAfterEnd, 0);
}

TEST_F(ListTest, TheSessionsConverterIsAwayWhileTheDirectoryListRuns) {
  open(26, "26", {{{"SELEC", Value("S")}, {"DIRETOR", Value("C:\\")}}});
  int converted = 0;
  console().bindKey(key::kAltU, [&](const ReadContext&) { ++converted; });
  bool boundInside = true;
  console().bindKey(kSnap, [&](const ReadContext&) { boundInside = console().isBound(key::kAltU); });
  script({key::kAltU, kSnap, key::kEsc});
  EDITA(14);
  EXPECT_EQ(converted, 0);
  EXPECT_FALSE(boundInside);
  EXPECT_TRUE(console().isBound(key::kAltU)) << "given back";
}

}  // namespace
}  // namespace zel::records
