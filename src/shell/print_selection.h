// Captions of the Selecao menu built from the print choices.
#pragma once

#include <string>

#include "platform/widgets/menu_bar.h"
#include "shell/shell_state.h"

namespace zel::shell {

// Brings the choices into the ranges of their lists: the paper and the
// pages allowed depend on what is printed (AQUEIT2, AQUEIT3).
void normalisePrintChoices(ShellState& st);
// Caption of item 41..45 or 48 from the current choices.
std::string printCaption(int id);
// Every caption of the bar built from the print choices, afresh.
void refreshPrintCaptions(MenuBar& bar);

}  // namespace zel::shell
