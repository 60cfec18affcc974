/*
 * Tests the text form of colour attributes: "foreground/background" pairs parsed into attribute
 * bytes, attributes written back as pairs, and comma-separated lists of pairs read into five
 * slots, with the previous list as the fallback. The expected numbers follow background times 16
 * plus foreground, with 8 added for a bright foreground and 128 for the "*" marker.
 */
#include <gtest/gtest.h>

#include "platform/console/colour.h"

namespace zel {
namespace {

TEST(ColourPair, ParsesNamesAndMarkers) {
  struct Case {
    const char* text;
    int attr;
  };
  // Worked example: "GR+/R" is 78. GR gives 6, and "+" adds 8 to make 14; R gives 4 on the
  // background, and 4*16 is 64; 64 + 14 is 78.
  const Case cases[] = {
      {"W+/B", 31},   {"GR+/B", 30},  {"N/W", 112},  {"W/N", 7},     {"n/n", 0},
      {"W+/BG", 63},  {"GR+/R", 78},  {"R+/B", 28},  {"N/BG", 48},   {"W+/B*", 159},
      {"R/W*", 244},  {"W*/N", 135},  {"RB/N", 5},   {"BR/N", 5},    {"B/G", 33},
      {" W + / R ", 79}, {"W+", 15},  {"/B", 16},    {"I", 112},     {"X/B", 17},
      {"U/N", 1},
      // "+" brightens the foreground wherever it stands.
      {"W/R+", 79},   {"N/W+", 120},  {"W+/B+", 31}, {"+W/R", 79},
  };
  for (const Case& c : cases) {
    auto a = parseColourPair(c.text);
    ASSERT_TRUE(a.has_value()) << c.text;
    EXPECT_EQ(*a, c.attr) << c.text;
  }
}

// Each case is refused: empty, blank, an unknown name, three parts, a "-" marker, a doubled name
// and a wrong separator.
TEST(ColourPair, RejectsMalformed) {
  for (const char* bad : {"", "  ", "Q/B", "W/B/G", "W-/B", "WW/B", "W,B"})
    EXPECT_FALSE(parseColourPair(bad).has_value()) << '"' << bad << '"';
}

TEST(ColourString, FromAttribute) {
  struct Case {
    int attr;
    const char* text;
  };
  // An attribute with the 128 bit set is written with "+" on the background, not "*": 159 becomes
  // "W+/B+" and 255 becomes "W+/W+".
  const Case cases[] = {{30, "GR+/B"}, {31, "W+/B"},  {63, "W+/BG"}, {112, "N/W"},
                        {15, "W+/N"},  {78, "GR+/R"}, {28, "R+/B"},  {79, "W+/R"},
                        {48, "N/BG"},  {7, "W/N"},    {159, "W+/B+"}, {0, "N/N"},
                        {5, "BR/N"},   {255, "W+/W+"}};
  for (const Case& c : cases) EXPECT_EQ(attrToColourString(static_cast<Attr>(c.attr)), c.text);
}

// Attributes with a dark background read back as they were; a bright
// background comes back as a bright foreground on the dark one.
TEST(ColourString, ReadsBack) {
  for (int a = 0; a < 256; ++a) {
    auto back = parseColourPair(attrToColourString(static_cast<Attr>(a)));
    ASSERT_TRUE(back.has_value()) << a;
    // Worked example: 159 is written "W+/B+", and the parser takes "+" anywhere as brightening the
    // foreground, so it reads back as (159 - 128) | 8 = 31.
    const int expected = a < 128 ? a : (a - 128) | 8;
    EXPECT_EQ(*back, expected) << attrToColourString(static_cast<Attr>(a));
  }
}

TEST(ColourList, SlotsAndFallback) {
  ColourList prev;
  prev.slot = {1, 2, 3, 4, 5};
  // "N/W*" is 7*16 + 128 = 240, and "W/N" is 7.
  ColourList l = parseColourList("N/W*,W/N,N/N,N/N,N/W*", prev);
  EXPECT_EQ(l[ColourSlot::kStandard], 240);
  EXPECT_EQ(l[ColourSlot::kEnhanced], 7);
  EXPECT_EQ(l[ColourSlot::kBorder], 0);
  EXPECT_EQ(l[ColourSlot::kBackground], 0);
  EXPECT_EQ(l[ColourSlot::kUnselected], 240);

  // Missing, empty and malformed slots keep the previous list's values.
  ColourList partial = parseColourList("GR+/B,,Q/Q", prev);
  // "Q/Q" is malformed, so slot three keeps the 3 from prev, just as the empty second slot keeps
  // 2.
  EXPECT_EQ(partial.slot, (std::array<Attr, 5>{30, 2, 3, 4, 5}));
  EXPECT_EQ(parseColourList("", prev).slot, prev.slot);
  // A sixth pair is not a slot.
  EXPECT_EQ(parseColourList("W/N,W/N,W/N,W/N,W/N,GR+/B", prev).slot,
            (std::array<Attr, 5>{7, 7, 7, 7, 7}));
}

TEST(ColourList, SplitKeepsEveryPair) {
  auto six = splitColourList("GR+/B,W/R+,W+/B,W+/B,W+/B,W+/B");
  ASSERT_EQ(six.size(), 6u);
  EXPECT_EQ(six[1], std::optional<Attr>(79));
  EXPECT_EQ(six[5], std::optional<Attr>(31));
  auto gaps = splitColourList("W/N,,bad");
  ASSERT_EQ(gaps.size(), 3u);
  EXPECT_FALSE(gaps[1].has_value());
  EXPECT_FALSE(gaps[2].has_value());
  // A blank string yields no entries at all, not one empty entry.
  EXPECT_TRUE(splitColourList(" ").empty());
}

}  // namespace
}  // namespace zel
