/*
 * Closes the open declaration. The editing keys are unbound and the screens taken down first, so
 * the taxpayer box over register area "9" is showing before INI decides between closing without
 * saving and a final save.
 */
#include "declaration/end_dialog.h"

#include "data/areas.h"
#include "declaration/declaration_state.h"
#include "declaration/declaration_store.h"
#include "declaration/editing_keys.h"
#include "declaration/screen_hooks.h"
#include "declaration/screen_layouts.h"
#include "declaration/taxpayer_box.h"
#include "screen/console.h"

namespace zel::declaration {

bool closeDeclaration() {
  DeclarationState& d = declarationState();
  unbindEditingKeys();
  FECHAJAN(kScreenWindow);
  drawBanner();
  data::selectArea("9");
  MTELA3();
  MOSTR_PAG(0);
  if (d.INI == "I") {
    closeWithoutSaving();
    return true;
  }
  if (SALVATUDO(true) == StoreOutcome::kDone) return true;
  // A failed or given-up save is marked "N" so that the declaration stays open.
  d.INI = "N";
  return false;
}

}  // namespace zel::declaration
