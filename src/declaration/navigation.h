// Moving between the screens of the open declaration: the keys that ask for
// a screen (Tab, Shift+Tab, F1 to F7), the index and help bars (Alt I,
// Alt H), the move made when a screen's entry ends, and the end dialog.
//
// The screen on display is TELA, the one drawn before it TELANT; a request
// to leave the screen is TECLAMUDA and the key that ended it ULTTECLA (9
// next, 271 previous, 27 the end dialog, anything else no move).
#pragma once

#include <string>

namespace zel::declaration {

// Whether a declaration of the activity reaches screen n (abroad has no
// screen 2).
bool reachable(bool abroad, int n);

// The screen the end of `screen` leads to when its navigation key is
// `ultTecla`: 9 the next screen, 271 the previous one, any other the same.
int screenAfter(bool abroad, int screen, int ultTecla);

// Asks for screen n: refused (false, TECLAMUDA false) when it is on display
// or not reachable; otherwise TELA := n, the form being read ends and
// TECLAMUDA := true. ULTTECLA := 3 when `direct` (chosen in the index),
// else the key just pressed.
bool QUETEL(int n, bool direct = false);
// F1, and F2 to F7 (the key just pressed): ask for that screen.
bool MUDATEL1();
bool MUDATEL();
// Tab and Shift+Tab: end the form being read and leave the screen.
bool MUDATAB();

// After a screen's entry: moves as ULTTECLA says (TELANT := TELA first).
// True when ULTTECLA is Esc and the end dialog comes next.
bool navigate();

// The end dialog: INI := "S" (save and close), "N" (back to the
// declaration, also on Esc) or "I" (close without saving).
std::string askEnd();

// The bar of Alt I (position 1) and Alt H (position 2).
void ESC_HORIZ(int position);
// An index choice: 0 lets the user choose in the open index bar first;
// 1 to 7 ask for that screen, 8 asks the end dialog.
void MOSTRA_INDICE(int k);

// Binds the screen keys (screen_keys.h) to this file's requests and to the
// dollar converter (Alt U), and unbinds them.
void bindScreenKeys();
void unbindScreenKeys();

}  // namespace zel::declaration
