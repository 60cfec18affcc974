/*
 * Moves the user between the declaration's screens. kSteps maps Tab and Shift+Tab for the home and
 * the abroad declarations. The bound Tab keys only record the key in ULTTECLA and set TECLAMUDA,
 * and navigate later turns that key into the new TELA. Function keys and the index jump straight
 * to a screen through QUETEL, which refuses a screen that kSteps lacks for the current activity.
 * ESC_HORIZ runs the Alt I / Alt H bar and hands its choice to MOSTRA_INDICE or showHelp.
 */
#include "declaration/navigation.h"

#include <string_view>
#include <vector>

#include "declaration/declaration_state.h"
#include "declaration/dollar_converter.h"
#include "declaration/screen_hooks.h"
#include "declaration/screen_keys.h"
#include "declaration/screen_layouts.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/cp850.h"
#include "platform/ui/form_reader.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

// Where Tab (next) and Shift+Tab (previous) lead from each screen. A screen
// without a row is not part of the activity's declaration.
struct Step {
  bool abroad;
  int screen, next, previous;
};
// The abroad declaration has no screen 2: Tab from 1 leads to 3, and Shift+Tab from 3 leads back
// to 1. Tab on 7 wraps to 1, and Shift+Tab on 1 stays on 1.
constexpr Step kSteps[] = {
    {false, 1, 2, 1}, {false, 2, 3, 1}, {false, 3, 4, 1}, {false, 4, 5, 3}, {false, 5, 6, 4},
    {false, 6, 7, 5}, {false, 7, 1, 6}, {true, 1, 3, 1},  {true, 3, 4, 1},  {true, 4, 5, 3},
    {true, 5, 6, 4},  {true, 6, 7, 5},  {true, 7, 1, 6},
};

const Step* stepOf(bool abroad, int screen) {
  for (const Step& s : kSteps)
    if (s.abroad == abroad && s.screen == screen) return &s;
  return nullptr;
}

// Ends the form being read, emptying its field list.
void dropForm() {
  // Without an active form this does nothing.
  if (FormReader* r = FormReader::active()) r->clear();
}

constexpr int kEndChoice = 8;

// Index entries: the hot letters of the list and the text each shows on
// the message line.
constexpr std::string_view kIndexLetters = "IQRMBDAE";
// One text per letter of kIndexLetters, in the same order. The eighth entry is the end choice.
const std::vector<std::string>& indexTexts() {
  static const std::vector<std::string> kTexts = {
      std::string(" Identificaçäo."_cp),
      std::string(" Quadro de Atualizaçäo."_cp),
      std::string(" Apuraçäo do resultado tributável."_cp),
      std::string(" Movimentaçäo do rebanho."_cp),
      std::string(" Bens da atividade rural."_cp),
      std::string(" Dívidas da atividade rural."_cp),
      std::string(" Anotaçöes sobre a declaraçäo."_cp),
      std::string(" Encerra da Declaraçäo e grava os dados."_cp),
  };
  return kTexts;
}

// The bar's positions: 1 Indice, 2 Help, 3 Tempo (no pull-down). Each has
// its hot letters and the width of the highlight of a chosen line.
struct BarPosition {
  std::string_view letters;
  int width;
};
// width is how many columns the highlight of a chosen pull-down line covers.
constexpr BarPosition kIndexPosition{"IQAMBDTE", 31};
constexpr BarPosition kHelpPosition{"GTCF", 5};

}  // namespace

bool reachable(bool isAbroad, int n) { return stepOf(isAbroad, n) != nullptr; }

// Worked example: abroad, screen 3 and Shift+Tab lead to 1. A screen without a row, or any other
// key, stays where it is.
int screenAfter(bool isAbroad, int screen, int ultTecla) {
  const Step* s = stepOf(isAbroad, screen);
  if (!s) return screen;
  if (ultTecla == key::kTab) return s->next;
  if (ultTecla == key::kShiftTab) return s->previous;
  return screen;
}

bool QUETEL(int n, bool direct) {
  shell::ShellState& st = shell::shellState();
  // Going to the current screen or to an unreachable one returns false and clears TECLAMUDA, so
  // callers see no change of screen.
  if (n == st.TELA || !reachable(abroad(), n)) {
    st.TECLAMUDA = false;
    return false;
  }
  // TELANT is saved before TELA changes. The form is then dropped, so the read in progress on the
  // old screen ends.
  st.ULTTECLA = direct ? 3 : console().lastKey();
  declarationState().TELANT = st.TELA;
  st.TELA = n;
  dropForm();
  st.TECLAMUDA = true;
  return true;
}

bool MUDATEL1() {
  QUETEL(1);
  return shell::shellState().TECLAMUDA;
}

bool MUDATEL() {
  const int k = console().lastKey();
  // Accepts only the codes bindScreenKeys binds to MUDATEL, counting from kF2 down to kF7, and
  // computes the screen from the code.
  if (k <= key::kF2 && k >= key::kF7) QUETEL(1 - k);
  return shell::shellState().TECLAMUDA;
}

bool MUDATAB() {
  shell::ShellState& st = shell::shellState();
  // The active read is ended whatever the key, so the form returns to its caller.
  if (FormReader* r = FormReader::active()) r->endRead();
  const int k = console().lastKey();
  // Any other key leaves TECLAMUDA as it was, and that value is returned.
  if (k == key::kTab || k == key::kShiftTab) {
    st.ULTTECLA = k;
    st.TECLAMUDA = true;
  }
  return st.TECLAMUDA;
}

bool navigate() {
  shell::ShellState& st = shell::shellState();
  // Esc ends the declaration (true). Tab and Shift+Tab move TELA and return false, and any other
  // key leaves TELA as it is.
  if (st.ULTTECLA == key::kEsc) return true;
  if (st.ULTTECLA == key::kTab || st.ULTTECLA == key::kShiftTab) {
    declarationState().TELANT = st.TELA;
    st.TELA = screenAfter(abroad(), st.TELA, st.ULTTECLA);
  }
  return false;
}

std::string askEnd() {
  const std::string answer = screenAlert(
      " Termina  a  Declaraçäo ?;Sim. Salve tudo        ;Näo, volte p/declaraçäo.;Ignore as alteraçöes    "_cp,
      3);
  // The answer is kept in INI for the caller that ends the declaration.
  declarationState().INI = answer;
  return answer;
}

void MOSTRA_INDICE(int k) {
  shell::ShellState& st = shell::shellState();
  if (k == 0) {
    MessageState& ms = messageState();
    ms.OPCOES = std::string(kIndexLetters);
    ms.MENSMENU = indexTexts();
    ms.POSVER = st.TELA >= 1 && st.TELA <= kScreens ? st.TELA : 1;
    KeySuspension quiet;
    k = ESC_OPCAO(kBarWindow, kEndChoice, 3, 31, 1, 1, true);
  }
  // 0 means nothing was chosen, so no screen changes.
  if (k == 0) {
    st.TECLAMUDA = false;
    return;
  }
  // The end choice asks the question, then flags a screen change the way a direct jump does and
  // drops the form, so the screen in progress stops.
  if (k == kEndChoice) {
    askEnd();
    st.ULTTECLA = 3;
    st.TECLAMUDA = true;
    dropForm();
    return;
  }
  // Any other choice jumps to screen k. Choosing the current or an unreachable screen does
  // nothing.
  QUETEL(k, true);
}

void ESC_HORIZ(int position) {
  Console& con = console();
  const bool cursor = con.cursorVisible();
  con.showCursor(false);
  // Tempo keeps the letters of the position it was reached from.
  BarPosition bar = kIndexPosition;
  int shown = 0;
  int item = 0;
  for (bool open = true; open;) {
    if (position != 3) bar = position == 2 ? kHelpPosition : kIndexPosition;
    // Redrawn only when the position changed, not on every key.
    if (position != shown) {
      // Tempo has no pull-down: the one of the other position goes away.
      if (position == 3)
        FECHAJAN(kBarWindow);
      else
        MTELAVER(position);
      shown = position;
    }
    const int k = con.inkey();
    switch (k) {
      case key::kNone: break;
      case key::kEnter:
      // Enter or Down leaves item 0, so on the index position the pull-down menu opens.
      case key::kDown: open = false; break;
      case key::kEsc:
        position = 0;
        open = false;
        break;
      case key::kHome: position = 1; break;
      case key::kEnd: position = 3; break;
      case key::kRight: position = position < 3 ? position + 1 : 3; break;
      case key::kLeft: position = position > 1 ? position - 1 : 1; break;
      default: {
        // Keys outside 32 to 255 are ignored. Letters are matched after cp850Upper, so 'q' on the
        // index position finds 'Q' and gives item 2, highlighted on row 3.
        if (k < 32 || k > 255) break;
        const size_t at =
            bar.letters.find(static_cast<char>(cp850Upper(static_cast<unsigned char>(k))));
        if (at == std::string_view::npos) break;
        item = static_cast<int>(at) + 1;
        if (position != 3) ESCRATR(kBarWindow, item + 1, 3, screenState().COR_ESCOL, bar.width);
        open = false;
        break;
      }
    }
  }
  // Tempo, and Esc's position 0, do nothing once the bar closes.
  if (position == 1)
    MOSTRA_INDICE(item);
  else if (position == 2)
    showHelp(item);
  // The cursor's visibility is restored and the bar window closed on every way out.
  con.showCursor(cursor);
  FECHAJAN(kBarWindow);
}

void bindScreenKeys() {
  Console& con = console();
  con.bindKey(key::kTab, [](const ReadContext&) { MUDATAB(); });
  con.bindKey(key::kShiftTab, [](const ReadContext&) { MUDATAB(); });
  con.bindKey(key::kF1, [](const ReadContext&) { MUDATEL1(); });
  // Counts down from kF2 to kF7, the same range MUDATEL checks.
  for (int k = key::kF2; k >= key::kF7; --k) con.bindKey(k, [](const ReadContext&) { MUDATEL(); });
  con.bindKey(key::kAltI, [](const ReadContext&) { ESC_HORIZ(1); });
  con.bindKey(key::kAltH, [](const ReadContext&) { ESC_HORIZ(2); });
  con.bindKey(key::kAltU, [](const ReadContext&) { CALC_UFIR(); });
}

void unbindScreenKeys() {
  // The keys to unbind come from kScreenKeys, not from the bindings made above.
  for (int k : kScreenKeys) console().unbindKey(k);
}

}  // namespace zel::declaration
