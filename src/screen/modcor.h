// The colour dialog: each screen element's colour picked in a palette of
// 16 x 8 cells and applied at once, then stored for the terminal.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"

namespace zel {

// One element of the dialog: its letter, its line in the item box, the
// attribute it sets and, for most, the colour string beside it.
struct ColourItem {
  char letter;
  std::string_view label;
  int ScreenState::*attr;
  std::string ScreenState::*text;  // nullptr: no string form
};

// The eight elements in dialog order (T, C, I, S, E, M, H, F).
const std::vector<ColourItem>& colourItems();

// Gives element `item` (0-based) the attribute and its string; "Item
// Escolhido" also sets COR_FERID to 12 + the palette row.
void applyColour(size_t item, int attr);

// What the dialog asks of the program around it.
struct ColourDialogSteps {
  // Fills the screen with the background colour and draws the banner.
  std::function<void()> drawBackground;
  // The colours of an element were chosen: rebuild what is built from
  // them and store the terminal's row.
  std::function<void()> store;
};

// Runs the dialog until Esc in the item box. `atStart` places the boxes as
// on the first start; the menu calls it with false.
void MODCOR(bool atStart, const ColourDialogSteps& steps);

}  // namespace zel
