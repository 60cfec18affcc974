/*
 * Turns stored colour strings into attribute bytes and back. parseSide reads one side's letters
 * and markers, and parseColourPair joins two sides as foreground + 16 × background.
 * splitColourList applies that to each comma-separated piece, and parseColourList lays the results
 * over a fallback list. attrToColourString goes the other way with the same name table.
 */
#include "platform/console/colour.h"

#include <cctype>

namespace zel {

namespace {

// The index of each name is its colour number, 0 to 7.
constexpr const char* kNames[8] = {"N", "B", "G", "BG", "R", "BR", "GR", "W"};

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// One side of a pair: a colour name with its markers. A "+" brightens the
// foreground and a "*" the background, whichever side they are written on.
// -1 for a colour means "not given".
struct Side {
  int colour = -1;
  bool brightFg = false;
  bool brightBg = false;
  bool inverse = false;
  bool blank = false;
};

// Letters are uppercased and joined with blanks skipped, and markers may stand anywhere, so "w +"
// reads as W with a bright foreground. Any other character fails the side. An empty side succeeds
// with colour still -1.
bool parseSide(std::string_view s, Side& out) {
  std::string letters;
  for (char c : s) {
    if (c == '+') {
      out.brightFg = true;
    } else if (c == '*') {
      out.brightBg = true;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  if (letters.empty()) return true;
  // RB is taken as the other spelling of BR, index 5.
  if (letters == "RB") letters = "BR";
  if (letters == "U") { out.colour = 1; return true; }  // underline shows as blue on colour screens
  if (letters == "I") { out.inverse = true; return true; }
  if (letters == "X") { out.blank = true; return true; }
  for (int i = 0; i < 8; ++i) {
    if (letters == kNames[i]) {
      out.colour = i;
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<Attr> parseColourPair(std::string_view pair) {
  pair = trim(pair);
  if (pair.empty()) return std::nullopt;
  auto slash = pair.find('/');
  // Two slashes fail. With none, the whole text is the foreground and bg keeps its defaults.
  if (slash != std::string_view::npos && pair.find('/', slash + 1) != std::string_view::npos)
    return std::nullopt;
  Side fg, bg;
  if (!parseSide(pair.substr(0, slash), fg)) return std::nullopt;
  if (slash != std::string_view::npos && !parseSide(pair.substr(slash + 1), bg))
    return std::nullopt;

  int f = fg.colour < 0 ? 0 : fg.colour;
  int b = bg.colour < 0 ? 0 : bg.colour;
  // Inverse is set before the brightness bits, so "I+" gives f 0|8 = 8 and b 7, that is 8 + 112 =
  // 120.
  if (fg.inverse || bg.inverse) { f = 0; b = 7; }
  if (fg.brightFg || bg.brightFg) f |= 8;
  if (fg.brightBg || bg.brightBg) b |= 8;
  // Blank comes last and copies the background with its bright bit: "X/B*" gives b 1|8 = 9, f 9,
  // that is 153.
  if (fg.blank || bg.blank) f = b;
  // "W+/B": f 7|8 = 15, b 1, giving 15 + 16 = 31.
  return static_cast<Attr>(f + 16 * b);
}

std::vector<std::optional<Attr>> splitColourList(std::string_view text) {
  std::vector<std::optional<Attr>> out;
  if (trim(text).empty()) return out;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    // An empty piece between commas parses to nullopt: "W/N,,N/W" yields three entries, the middle
    // one empty.
    std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    out.push_back(parseColourPair(piece));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

ColourList parseColourList(std::string_view text, const ColourList& fallback) {
  ColourList out = fallback;
  auto pairs = splitColourList(text);
  // Pairs beyond the five slots are ignored, and a nullopt slot keeps the fallback's value.
  for (size_t i = 0; i < pairs.size() && i < out.slot.size(); ++i)
    if (pairs[i]) out.slot[i] = *pairs[i];
  return out;
}

std::string attrToColourString(Attr a) {
  // Each nibble is split into a name and a "+": 159 gives f 15, b 9, written "W+/B+".
  int f = a % 16, b = a / 16;
  std::string s = kNames[f % 8];
  if (f >= 8) s += '+';
  s += '/';
  s += kNames[b % 8];
  if (b >= 8) s += '+';
  return s;
}

}  // namespace zel
