/*
 * Runs one declaration command. It starts from fresh state, completes an unfinished save, and then
 * repeats choosing and editing until the prompt ends. Last it unbinds the keys, closes the screen
 * window and resets the state again.
 */
#include "declaration/declara.h"

#include "declaration/cpf_prompt.h"
#include "declaration/declaration_state.h"
#include "declaration/declaration_store.h"
#include "declaration/editing_keys.h"
#include "declaration/prompt_keys.h"
#include "declaration/screen_layouts.h"
#include "declaration/session_hooks.h"
#include "declaration/session_links.h"
#include "declaration/session_loop.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::declaration {

void DECLARA(int /*command: its activity is already in CTIPOATV*/) {
  resetDeclarationState();
  {
    // Links and hooks are scoped to this block, so they end before the final reset.
    SessionLinks links;
    SessionHooks hooks;
    shell::ShellState& st = shell::shellState();
    st.ULTTECLA = 0;
    st.SEMHORA = false;
    (void)finishInterruptedSave();
    bool afterClose = false;
    while (chooseTaxpayer(afterClose) == Choice::kLoaded) {
      editDeclaration();
      // From now on the prompt proposes the taxpayer just closed.
      afterClose = true;
    }
    (void)MENS();
    unbindPromptKeys();
    unbindEditingKeys();
    FECHAJAN(kScreenWindow);
  }
  resetDeclarationState();
}

}  // namespace zel::declaration
