// The pictures of the declaration: its seven screens, the taxpayer box, the
// top bar with the working time, the index and help bars and the dollar
// converter, all drawn by drawLayout (window_layout.h).
#pragma once

#include "declaration/window_layout.h"

namespace zel::declaration {

// Window numbers.
inline constexpr int kScreenWindow = 3;     // every screen, and the taxpayer box
inline constexpr int kConverterWindow = 5;  // the converter and the conversion table frame
inline constexpr int kBarWindow = 6;        // the index and help bars
inline constexpr int kTopBarWindow = 7;

inline constexpr int kScreens = 7;

// Whether the open declaration is of the activity abroad (CTIPOATV "X").
bool abroad();

// The picture of screen n (1..7) for an activity.
Layout screenLayout(int n, bool abroad);

// Draws screen n of the open declaration's activity and sets its origin
// ALJ[n], ACJ[n].
void MTELA(int n);

// The taxpayer box shown while a taxpayer is chosen (origin slot 3, NT 3).
Layout taxpayerBoxLayout();
void MTELA3();

// The top bar: 4; the frame of the monthly conversion table: 7; the dollar
// converter next to the cursor: 8 (origin slot 8 of ALJA, ACJA).
void MTELA2(int n);
// The converter's rectangle for a cursor position.
Layout converterLayout(int cursorRow, int cursorCol);

// The index bar (1) and the help bar (2); NTA := n.
Layout barLayout(int n);
void MTELAVER(int n);

// The working time on the top bar: TEMGAST as days, hours and minutes, then
// " On " while the clock runs or " Off" while it is paused.
void writeClock();

}  // namespace zel::declaration
