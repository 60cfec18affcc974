#include "declaration/screen_entry.h"

#include <optional>
#include <string>
#include <vector>

#include "data/areas.h"
#include "declaration/declaration_state.h"
#include "declaration/help_lines.h"
#include "declaration/lists.h"
#include "declaration/screen_fields.h"
#include "declaration/screen_hooks.h"
#include "declaration/screen_keys.h"
#include "declaration/screen_layouts.h"
#include "platform/console/keys.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

// What every screen does when its entry starts, and the list it runs.
struct ScreenEntry {
  std::optional<Moment> start;  // recomputed first
  bool startAbroadOnly;
  int helpLine;
  int list;            // 0: none
  bool listUnderForm;  // shown (not entered) before the form is read
};
constexpr ScreenEntry kEntries[kScreens] = {
    {Moment::kPropertyTotals, true, 1, kPropertiesList, true},
    {Moment::kMonthlyTotals, false, 2, kMonthlyList, false},
    {Moment::kResultBox, false, 3, 0, false},
    {Moment::kHerdStocks, false, 4, 0, false},
    {std::nullopt, false, 5, kAssetsList, false},
    {Moment::kDebtTotals, false, 6, kDebtsList, false},
    {std::nullopt, false, 11, kNotesList, false},
};

// The properties work copy, whose list follows the form of screen 1.
constexpr const char* kPropertiesArea = "12";

// Screen 1: the form, then the properties list; Shift+Tab in the list
// brings the form back.
void identification() {
  shell::ShellState& st = shell::shellState();
  for (;;) {
    (void)readScreenForm(1);
    if (st.TECLAMUDA) return;
    data::selectArea(kPropertiesArea);
    const int k = runList(kPropertiesList);
    if (st.TECLAMUDA || k != key::kShiftTab) return;
  }
}

// Screen 3: a loss kept in a simplified declaration is asked about first;
// the form is then read again and again until Esc or a screen request.
void resultBox() {
  shell::ShellState& st = shell::shellState();
  DeclarationState& d = declarationState();
  if (d.I4_03 < 0 && d.OPTA_ANT == "S") {
    const std::vector<std::string> question = {
        "Se mantiver a declaracao como simplificada esse prejuizo",
        "nem o de anos anteriores poderao ser compensados. Mantem?"};
    d.OPTA_ANT = screenAlert(question, 2) == "S" ? "S" : "N";
  }
  recompute(Moment::kResultBox);
  st.TECLAMUDA = false;
  while (!st.TECLAMUDA) {
    normaliseOption();
    recompute(Moment::kOption);
    const ReadResult r = readScreenForm(3);
    if (!r.ended && r.lastKey == key::kEsc) {
      st.ULTTECLA = key::kEsc;
      return;
    }
  }
}

// Screen 4: the form once; PgDn and PgUp move on and back. Confirming the
// last count stays on the screen.
void herd() {
  const ReadResult r = readScreenForm(4);
  if (r.ended) return;
  shell::ShellState& st = shell::shellState();
  switch (r.lastKey) {
    case key::kPgDn: st.ULTTECLA = key::kTab; break;
    case key::kPgUp: st.ULTTECLA = key::kShiftTab; break;
    case key::kEsc: st.ULTTECLA = key::kEsc; break;
    default: break;
  }
}

}  // namespace

bool drawIfChanged() {
  const int tela = shell::shellState().TELA;
  if (tela == declarationState().TELANT) return false;
  MTELA(tela);
  return true;
}

void GTELA(int n) {
  if (n < 1 || n > kScreens) return;
  shell::ShellState& st = shell::shellState();
  st.ULTTECLA = 0;
  st.TECLAMUDA = false;
  const ScreenEntry& e = kEntries[n - 1];
  if (e.listUnderForm) {
    st.SO_MOS = 0;
    (void)runList(e.list);
    st.SO_MOS = 1;
  }
  if (e.start && (!e.startAbroadOnly || abroad())) recompute(*e.start);
  MRODAPE(e.helpLine);
  showScreenValues(n);
  switch (n) {
    case 1:
      showStatus();
      identification();
      break;
    case 3: resultBox(); break;
    case 4: herd(); break;
    default: {
      const int k = runList(e.list);
      // The debts list leaves its own help line behind.
      if (n == 6 && (k == key::kTab || k == key::kEsc)) MRODAPE(e.helpLine);
      break;
    }
  }
}

}  // namespace zel::declaration
