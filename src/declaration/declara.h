// The declaration commands of the menu (11 activity in Brazil, 12 abroad):
// one declaration after another, each chosen at the taxpayer prompt,
// loaded, edited on its screens and closed, until the prompt is left.
#pragma once

namespace zel::declaration {

// DECLARA: the menu has set the activity CTIPOATV for `command`. A save
// this terminal left unfinished is completed (or undone) first.
void DECLARA(int command);

}  // namespace zel::declaration
