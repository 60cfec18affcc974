/*
 * Runs a pop-up calculator in a console window and hands its result to whoever asked. CALCULADORA
 * draws the keypad face and feeds each key to a CalculatorEngine. Keys the engine does not take
 * may move the window one cell per arrow, and the display line is redrawn after every key. The
 * window's last place is kept in the shared CalculatorState (LCAL, CCAL), and an accepted result
 * and its mask are left there too. CHAMA_CALC runs it for the form field being read and writes the
 * result back into that field.
 */
#include "screen/calculator.h"

#include <algorithm>
#include <string>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "platform/sys/value.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/mask.h"
#include "screen/console.h"
#include "screen/messages.h"

namespace zel {

namespace {

// The keypad, one row of the window a line: frame characters in colour 2,
// labels in colour 1. The display line (row 1) is written over it.
std::string faceText() {
  // A bar in colour 2 followed by a switch back to colour 1, so every label between two bars is
  // drawn in colour 1.
  const std::string v = std::string(1, kColour2) + std::string("│"_cp) + kColour1;
  const std::string sep = std::string(1, kColour2) + std::string("├───┼───┼───┼───┼────────┤"_cp);
  auto keys = [&](const char* a, const char* b, const char* c, const char* d, const char* e) {
    return v + a + v + b + v + c + v + d + v + e + v;
  };
  std::string t = std::string(1, kColour2) + std::string("┌────────────────────────┐"_cp);
  // The blank display row, 24 wide, which drawDisplay writes over.
  t += v + std::string(24, ' ') + v;
  t += sep;
  t += keys("Mr ", "Mc ", "M- ", "M+ ", " ^Enter ");
  t += sep;
  t += keys(" 7 ", " 8 ", " 9 ", " * ", "  ESC   ");
  t += sep;
  t += keys(" 4 ", " 5 ", " 6 ", " + ", " <- BS  ");
  t += sep;
  t += keys(" 1 ", " 2 ", " 3 ", " - ", "(C)lear ");
  t += sep;
  t += keys(" 0 ", " . ", " = ", " / ", " I +/-  ");
  t += std::string(1, kColour2) + std::string("└───┴───┴───┴───┴────────┘"_cp);
  return t;
}

void defineWindow(int window, int top, int left) {
  const ScreenState& sc = screenState();
  REDEFJAN(window, sc.COR_TEL1, sc.COR_TEL2, sc.COR_TEL2, top, left, top + kCalculatorRows - 1,
           left + kCalculatorCols - 1, kWinPlain);
}

void drawFace(int window) {
  ABREJAN(window);
  ESCRJAN(window, faceText());
}

// The display line: memory mark, the number through the mask, the command.
void drawDisplay(int window, const CalculatorEngine& e) {
  std::string number = transform(Value(e.shown()), e.mask());
  // When the mask turns the number into blanks only, the last place shows 0 so the display never
  // looks empty.
  if (number.find_first_not_of(' ') == std::string::npos) number.back() = '0';
  std::string line(24, ' ');
  line[1] = e.memoryMarked() ? 'M' : ' ';
  // Right-aligned with two places to spare: a 14-character number starts at 24 - 2 - 14 = 8 and
  // fills places 8 to 21, and place 23 takes the operator.
  const size_t at = line.size() - 2 - number.size();
  line.replace(at, number.size(), number);
  const char op = e.operatorShown();
  line[23] = op == '/' ? static_cast<char>(0xF6) : op;  // ÷ in code page 850
  ESCRLCOL(window, 2, 2, line);
}

// One step of the window in the arrow's direction, kept on the screen.
bool move(int k, int& top, int& left) {
  int t = top, l = left;
  if (k == key::kUp) --t;
  if (k == key::kDown) ++t;
  if (k == key::kLeft) --l;
  if (k == key::kRight) ++l;
  // Keeps the window's last row at most 24 (top + rows - 1 <= 24) and its right column at most 79.
  t = std::clamp(t, 0, 24 - kCalculatorRows + 1);
  l = std::clamp(l, 0, 80 - kCalculatorCols);
  // No redraw is needed when the clamp left the window where it was.
  if (t == top && l == left) return false;
  top = t;
  left = l;
  return true;
}

}  // namespace

CalculatorState& calculatorState() {
  static CalculatorState s;
  return s;
}

// Memory cleared and the window back at row 5, column 10.
void resetCalculatorState() {
  CalculatorState& s = calculatorState();
  s.MEMO.value = 0;
  s.LCAL = 5;
  s.CCAL = 10;
}

bool CALCULADORA(int window, int row, int col) {
  Console& con = console();
  CalculatorState& st = calculatorState();
  const bool cursor = con.cursorVisible();
  con.showCursor(false);
  int top = std::clamp(row, 0, 11), left = std::clamp(col, 0, 48);
  defineWindow(window, top, left);
  drawFace(window);
  CalculatorEngine engine(st.MEMO);
  drawDisplay(window, engine);
  while (!engine.finished()) {
    const int k = con.inkey();
    switch (engine.pressKey(k)) {
      case CalculatorEngine::KeyOutcome::kTaken: break;
      case CalculatorEngine::KeyOutcome::kRefused: con.tone(800, 10); break;
      case CalculatorEngine::KeyOutcome::kNotMine:
        // Arrows move the window: it is closed, defined again and redrawn at the new place, and
        // the place is saved so the next call opens there.
        if (move(k, top, left)) {
          FECHAJAN(window);
          defineWindow(window, top, left);
          drawFace(window);
          st.LCAL = top;
          st.CCAL = left;
        }
        break;
    }
    drawDisplay(window, engine);
  }
  FECHAJAN(window);
  con.showCursor(cursor);
  // Without acceptance, RESULT and PIC_USU keep whatever the last accepted run left.
  if (!engine.accepted()) return false;
  st.RESULT = engine.result();
  st.PIC_USU = engine.mask();
  return true;
}

void CHAMA_CALC() {
  FormReader* reader = FormReader::active();
  FormField* field = reader ? reader->currentField() : nullptr;
  // The monthly table's cell field (mGetVar) handles Alt S itself; the name is compared in upper
  // case, so any case matches.
  if (!field || cp850Upper(field->name) == "MGETVAR") return;
  CalculatorState& st = calculatorState();
  const bool accepted = CALCULADORA(kCalculatorWindow, st.LCAL, st.CCAL);
  // The cursor is shown afterwards because a field is still being read.
  console().showCursor(true);
  if (!accepted || !field->get || !field->set) return;
  const Value now = field->get();
  // A number field takes the result as it is. A text field keeps its trimmed text, gains a space
  // and the result through the user's mask, and is then padded or cut back to its old width; for
  // example, "Total      " (11 wide) with a result shown as "12.50" becomes "Total 12.50".
  if (now.isNumber()) {
    field->set(Value(st.RESULT));
  } else if (now.isText()) {
    const size_t width = now.text().size();
    std::string text = trim(now.text());
    if (!text.empty()) text += ' ';
    text += trim(transform(Value(st.RESULT), st.PIC_USU));
    if (width > 0) text.resize(width, ' ');
    field->set(Value(text));
  }
}

}  // namespace zel
