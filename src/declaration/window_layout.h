// One mechanism draws every fixed box of the declaration: a window of the
// window layer whose text is a picture of its rows, as they look on the
// screen from the window's top-left cell.
//
// The colours follow from the picture: line-drawing characters, and the
// captions written inside a frame line, take the window's second colour;
// the other captions and the insides of the boxes the first; the blanks
// around the boxes the third. Runs of one character go out as repeat
// markers.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::declaration {

// The screen colours a window may take (screenState()).
enum class Paint { kTel1, kTel2, kTel3, kEnche };

// A value written over the picture when it is drawn: at (row, col) of the
// screen, cut or padded to `width`.
struct LayoutSlot {
  int row = 0, col = 0, width = 0;
  std::function<std::string()> text;
};

struct Layout {
  int window = 0;
  int top = 0, left = 0, bottom = 0, right = 0;
  int type = 0;
  std::array<Paint, 3> colours{Paint::kTel1, Paint::kTel2, Paint::kEnche};
  // Rows from the window's top row, each from its left column; shorter rows
  // are padded with blanks to the width of the window's text area.
  std::vector<std::string_view> rows;
  std::vector<LayoutSlot> slots;
};

// Width of the window's text area: the whole rectangle for a plain window,
// two columns less for the others.
int textWidth(const Layout& l);

// The window text of a layout: colour switches and repeat markers included.
std::string layoutText(const Layout& l);

// Colour (1, 2 or 3) of each character of a row of a picture.
std::vector<int> rowColours(std::string_view row);

// Defines the layout's window, opens it and writes its text.
void drawLayout(const Layout& l);

// The attribute a Paint stands for in the current screen settings.
int paintAttr(Paint p);

}  // namespace zel::declaration
