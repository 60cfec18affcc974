// The entry of a declaration screen once it is drawn: its start moment,
// its help line, its values, its form and its list, until the user leaves
// it. ULTTECLA then holds the key it was left with. A turn of the screen
// loop: drawIfChanged(), GTELA(TELA), then navigate() (navigation.h).
#pragma once

namespace zel::declaration {

// Draws screen TELA when it differs from TELANT; true when drawn.
bool drawIfChanged();

// Runs the entry of screen n (1 to 7). ULTTECLA is 0 when it starts; it
// ends holding 27 when the user left with Esc, 9 or 271 for the next or the
// previous screen, or the key of a screen request already granted.
void GTELA(int n);

}  // namespace zel::declaration
