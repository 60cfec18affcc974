/*
 * Turns a Layout into the text of a window and draws it. layoutText pads each picture row to
 * textWidth and writes the slots' current values over it. It then colours every character with
 * rowColours and emits each row as colour-switch bytes and runs from appendRun. drawLayout defines
 * the window with the layout's three paint attributes, opens it and writes that text. Slot texts
 * are fetched each time layoutText runs, so drawing again shows fresh values.
 */
#include "declaration/window_layout.h"

#include <algorithm>

#include "platform/sys/cp850.h"
#include "screen/console.h"

namespace zel::declaration {

namespace {

// Line-drawing characters, and which of them reach right or left.
constexpr std::string_view kLines = "┌┐└┘─│├┤┬┴┼░"_cp;
// Text between a character that reaches right and one that reaches left, as in ├ Caption ┤, lies
// on a frame line.
constexpr std::string_view kReachRight = "┌├┬┼└┴─"_cp;
constexpr std::string_view kReachLeft = "┐┤┬┼┘┴─"_cp;

bool in(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// Shorter runs cost less written out than as a marker.
constexpr size_t kShortestRun = 4;
constexpr size_t kLongestRun = 255;

// Appends `run` copies of c, as a repeat marker when worth it.
void appendRun(std::string& out, char c, size_t run) {
  // A run of 600 becomes markers for 255, 255 and 90; a run of 258 becomes a marker for 255
  // followed by 3 plain characters.
  while (run >= kShortestRun) {
    const size_t n = std::min(run, kLongestRun);
    out += REP(static_cast<int>(n));
    out += c;
    run -= n;
  }
  out.append(run, c);
}

// The blanks at either end of a stretch outside every box are margin; what
// lies between its first and last visible character is a caption.
void paintOutside(std::string_view row, size_t from, size_t to, std::vector<int>& colour) {
  size_t first = from, last = to;
  while (first < to && row[first] == ' ') ++first;
  while (last > first && row[last - 1] == ' ') --last;
  // For example, "  Total  " gets the colours 3,3,1,1,1,1,1,3,3.
  for (size_t i = from; i < to; ++i) colour[i] = (i >= first && i < last) ? 1 : 3;
}

}  // namespace

int textWidth(const Layout& l) {
  return l.type == kWinPlain ? l.right - l.left + 1 : l.right - l.left - 1;
}

std::vector<int> rowColours(std::string_view row) {
  std::vector<int> colour(row.size(), 1);
  std::vector<size_t> lines;
  for (size_t i = 0; i < row.size(); ++i) {
    if (in(kLines, row[i])) {
      colour[i] = 2;
      lines.push_back(i);
    }
  }
  // A row with no line-drawing character is outside every box from end to end.
  if (lines.empty()) {
    paintOutside(row, 0, row.size(), colour);
    return colour;
  }
  paintOutside(row, 0, lines.front(), colour);
  paintOutside(row, lines.back() + 1, row.size(), colour);
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    const size_t a = lines[k], b = lines[k + 1];
    // Adjacent frame characters leave nothing between them to colour.
    if (b == a + 1) continue;
    const std::string_view inside = row.substr(a + 1, b - a - 1);
    const bool caption = inside.find_first_not_of(' ') != std::string_view::npos;
    // Text between │ and │ is the inside of a box and takes colour 1, as does a blank stretch;
    // only a caption on a horizontal frame line takes colour 2.
    const bool onFrameLine = caption && in(kReachRight, row[a]) && in(kReachLeft, row[b]);
    for (size_t i = a + 1; i < b; ++i) colour[i] = onFrameLine ? 2 : 1;
  }
  return colour;
}

std::string layoutText(const Layout& l) {
  const size_t width = static_cast<size_t>(std::max(textWidth(l), 0));
  std::vector<std::string> rows;
  for (std::string_view r : l.rows) {
    std::string row(r.substr(0, std::min(r.size(), width)));
    row.resize(width, ' ');
    rows.push_back(std::move(row));
  }
  for (const LayoutSlot& s : l.slots) {
    const int r = s.row - l.top, c = s.col - l.left;
    // Slots above, below or left of the window, and slots without a text function, are skipped.
    if (r < 0 || r >= static_cast<int>(rows.size()) || c < 0 || !s.text) continue;
    std::string value = s.text();
    // The value is fitted to the slot's width and then cut again at the end of the row.
    value.resize(static_cast<size_t>(s.width), ' ');
    std::string& row = rows[static_cast<size_t>(r)];
    row.replace(static_cast<size_t>(c), std::min(value.size(), row.size() - static_cast<size_t>(c)),
                value.substr(0, row.size() - static_cast<size_t>(c)));
  }

  std::string out;
  // current carries over from row to row, and no switch byte goes before text that starts in
  // colour 1.
  int current = 1;  // a window text starts in its first colour
  for (const std::string& row : rows) {
    const std::vector<int> colour = rowColours(row);
    size_t i = 0;
    while (i < row.size()) {
      if (colour[i] != current) {
        current = colour[i];
        out += static_cast<char>(current);  // the switch bytes are 1, 2 and 3
      }
      size_t j = i;
      while (j < row.size() && row[j] == row[i] && colour[j] == current) ++j;
      appendRun(out, row[i], j - i);
      i = j;
    }
  }
  return out;
}

int paintAttr(Paint p) {
  const ScreenState& sc = screenState();
  switch (p) {
    case Paint::kTel1: return sc.COR_TEL1;
    case Paint::kTel2: return sc.COR_TEL2;
    case Paint::kTel3: return sc.COR_TEL3;
    case Paint::kEnche: return sc.COR_ENCHE;
  }
  // Reached only for a value outside the four Paint cases.
  return sc.COR_TEL1;
}

void drawLayout(const Layout& l) {
  REDEFJAN(l.window, paintAttr(l.colours[0]), paintAttr(l.colours[1]), paintAttr(l.colours[2]),
           l.top, l.left, l.bottom, l.right, l.type);
  ABREJAN(l.window);
  ESCRJAN(l.window, layoutText(l));
}

}  // namespace zel::declaration
