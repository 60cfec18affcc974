#include "declaration/session_loop.h"

#include "declaration/declaration_state.h"
#include "declaration/declaration_store.h"
#include "declaration/editing_keys.h"
#include "declaration/end_dialog.h"
#include "declaration/navigation.h"
#include "declaration/screen_entry.h"
#include "declaration/screen_layouts.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

// The editing keys, a blank screen and the top bar; the screen on display
// is drawn afresh by the next turn.
void openScreens() {
  DeclarationState& d = declarationState();
  bindEditingKeys();
  (void)MENS();
  d.INI = "N";
  d.TELANT = 0;
  ENCHETELA(' ', screenState().COR_ENCH_C);
  MTELA2(4);
}

// One turn: the screen drawn when it changed, its entry, the timed save
// (only here, once a screen has ended), then the move or the end dialog.
void turn() {
  DeclarationState& d = declarationState();
  if (drawIfChanged()) VETEMPO(true);
  GTELA(shell::shellState().TELA);
  // An end already chosen in the index (Ignore above all) is not saved over.
  if (d.open && d.INI == "N" && timedSaveDue()) SAL_DEC();
  if (navigate()) askEnd();
}

}  // namespace

void editDeclaration() {
  for (;;) {
    openScreens();
    while (declarationState().INI == "N") turn();
    if (closeDeclaration()) return;
  }
}

}  // namespace zel::declaration
