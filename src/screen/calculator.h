// The pop-up calculator: a keypad in a movable window over the screen, and
// the hand-over of its result to the field being read.
#pragma once

#include "screen/calculator_engine.h"

namespace zel {

// What the callers keep between runs: the last result and its display
// mask, the memory, and the window's top-left corner (the arrows move it).
struct CalculatorState {
  double RESULT = 0;
  const char* PIC_USU = kCalcWholeMask;
  CalcMemory MEMO;
  int LCAL = 5, CCAL = 10;
};

CalculatorState& calculatorState();
// Memory 0 and the window back at row 5, column 10 (a declaration opens).
void resetCalculatorState();

// Window of the calculator, its size, and how far right and down it starts.
inline constexpr int kCalculatorWindow = 9;
inline constexpr int kCalculatorRows = 13;
inline constexpr int kCalculatorCols = 26;

// Runs the calculator in `window` with its top-left corner at (row, col),
// at most (11, 48). The arrows move it and the new corner is kept in LCAL
// and CCAL. True when left with Ctrl+Enter on a valid result, which is
// then in RESULT (and its mask in PIC_USU).
bool CALCULADORA(int window = kCalculatorWindow, int row = 11, int col = 11);

// Alt S while a form is read: runs the calculator at LCAL, CCAL and puts an
// accepted result into the field being read. A number field takes the
// result; a text field gets its own text, a blank and the result through
// PIC_USU, cut or padded to the field's width; a date field is left alone.
// Nothing happens outside a form or in a list cell ("MGETVAR"), whose
// browser handles the key itself.
void CHAMA_CALC();

}  // namespace zel
