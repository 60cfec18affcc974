/*
 * Tests PageWriter, which turns text placed at (line, column) into printer bytes. It moves right
 * with spaces, goes back on a line with CR and spaces, and moves down with one CR LF per line.
 * When asked for an earlier line, it sends a form feed first and starts again from the top. Each
 * case replays a list of Place entries, then checks the bytes and the line and column the writer
 * reports afterwards.
 */
#include "printing/page_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace zel::printing {
namespace {

struct Place {
  int line, column;
  // With text null, the entry means eject, and its line and column are not used.
  const char* text;  // nullptr: eject
};

TEST(PageWriter, PlacesBecomePrinterBytes) {
  struct Case {
    const char* what;
    std::vector<Place> places;
    std::string bytes;
    int line, column;
  };
  const Case cases[] = {
      {"forward on one line", {{0, 0, "AB"}, {0, 5, "C"}}, "AB   C", 0, 6},
      {"back on one line overprints after CR", {{0, 0, "-----"}, {0, 1, "X"}}, "-----\r X", 0, 2},
      {"same column again is a CR too", {{0, 0, "ab"}, {0, 0, "__"}}, "ab\r__", 0, 2},
      {"later lines are CR LF each", {{0, 3, "x"}, {2, 1, "y"}}, "   x\r\n\r\n y", 2, 2},
      {"an earlier line ejects first", {{3, 0, "a"}, {0, 2, "b"}}, "\r\n\r\n\r\na\f  b", 0, 3},
      {"eject", {{1, 0, "a"}, {-1, -1, nullptr}, {0, 0, "b"}}, "\r\na\fb", 0, 1},
      // The control string takes a column, so the rule after it starts
      // one column later, as on the printer.
      {"control strings count as columns", {{0, 0, "\x12"}, {0, 1, "--"}, {0, 4, "x"}}, "\x12-- x", 0, 5},
      {"control then rule over it", {{0, 0, "\x0f"}, {0, 0, "---"}}, "\x0f\r---", 0, 3},
  };
  for (const auto& c : cases) {
    PageWriter w;
    for (const auto& p : c.places) {
      if (!p.text) w.eject();
      else w.at(p.line, p.column, p.text);
    }
    EXPECT_EQ(w.bytes(), c.bytes) << c.what;
    EXPECT_EQ(w.line(), c.line) << c.what;
    EXPECT_EQ(w.column(), c.column) << c.what;
  }
}

TEST(PageWriter, HomeSendsNothingAndTakeEmpties) {
  PageWriter w;
  w.at(2, 3, "x");
  w.home();
  w.at(0, 1, "y");  // at the top already: no form feed
  EXPECT_EQ(w.take(), "\r\n\r\n   x y");
  EXPECT_TRUE(w.bytes().empty());
  w.here("z");
  EXPECT_EQ(w.bytes(), "z");
}

}  // namespace
}  // namespace zel::printing
