/*
 * Runs the declaration's lists through the runner installed with setListRunner. When there is no
 * runner, or the runner declines a mode, the list's frame gets a centred notice. If SO_MOS is not
 * 0, an alert follows and a loop waits for a key that leaves the list. kPlaces gives each mode its
 * frame, its name and whether leaving it changes screen. The shell's SO_MOS, ULTTECLA and
 * TECLAMUDA are read and set here, in the way the screens' navigation reads them.
 */
#include "declaration/lists.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "declaration/screen_keys.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/cp850.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

// Where each list stands (its frame), what the user calls it, and whether
// leaving it leaves the screen (the lists a screen is made of) or only the
// box it was opened in.
struct ListPlace {
  int mode;
  int top, left, right;
  std::string_view name;
  bool screenList;
};
// top is the frame's top row, and left and right are its border columns. The notice goes inside
// them, one row below top.
constexpr ListPlace kPlaces[] = {
    {kPropertiesList, 8, 0, 78, "imóveis"_cp, true},
    {kAssetsList, 2, 1, 79, "bens", true},
    {kDebtsList, 3, 0, 78, "dívidas"_cp, true},
    {kMonthlyList, 3, 31, 61, "receitas e despesas mensais", true},
    {kCashBookList, 5, 1, 79, "livro caixa", false},
    {kConversionTableList, 5, 10, 48, "conversäo mensal do dólar"_cp, false},
    {kNotesList, 5, 9, 70, "anotaçöes"_cp, true},
};

const ListPlace* placeOf(int mode) {
  for (const ListPlace& p : kPlaces)
    if (p.mode == mode) return &p;
  return nullptr;
}

constexpr std::string_view kShortNotice = "Lista ainda näo disponível"_cp;

// The notice on the first row inside the list's frame, centred.
void markPlace(const ListPlace& p) {
  const int width = p.right - p.left - 1;
  std::string text(kShortNotice.substr(0, static_cast<size_t>(width)));
  // Worked example for the monthly list (31 to 61): width is 29 and the 26-character notice is not
  // cut. The column is 32 + (29 - 26) / 2 = 33, on row 4.
  const int col = p.left + 1 + (width - static_cast<int>(text.size())) / 2;
  console().sayKeepAttr(p.top + 1, col, text);
}

// Kept in a function-local static, so setListRunner and runList share one runner.
std::function<std::optional<int>(int)>& runner() {
  static std::function<std::optional<int>(int)> r;
  return r;
}

}  // namespace

void setListRunner(std::function<std::optional<int>(int mode)> r) { runner() = std::move(r); }

int runList(int mode) {
  if (runner()) {
    // A runner that answers nullopt for a mode falls through to the notice, the same as having no
    // runner.
    if (const std::optional<int> k = runner()(mode)) return *k;
  }
  shell::ShellState& st = shell::shellState();
  const ListPlace* place = placeOf(mode);
  if (place) markPlace(*place);
  // With SO_MOS 0 the notice is the only effect: no key is read and 0 is returned.
  if (st.SO_MOS == 0) return 0;

  const std::string name = place ? "A lista de " + std::string(place->name) : "Esta lista";
  screenAlert(name + std::string(" ainda näo está disponível nesta versäo."_cp), 0);
  Console& con = console();
  for (;;) {
    const int k = con.inkey();
    if (k == key::kNone) continue;
    if (con.isBound(k)) {
      runBoundKey(con, k);
      // A bound key that set TECLAMUDA, such as a jump to another screen, ends the list and
      // returns that key.
      if (st.TECLAMUDA) return k;
      continue;
    }
    if (k == key::kEsc || k == key::kTab || k == key::kShiftTab) {
      // A mode without a place counts as a screen list. The cash book and the conversion table
      // return the key without touching the shell state, so the box that opened them goes on.
      if (!place || place->screenList) {
        st.ULTTECLA = k;
        st.TECLAMUDA = true;
      }
      return k;
    }
  }
}

}  // namespace zel::declaration
