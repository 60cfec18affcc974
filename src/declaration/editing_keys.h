// The keys of an open declaration, bound as callbacks once it is loaded:
// the screen keys (Tab, Shift+Tab, F1 to F7, Alt I, Alt H, Alt U) and the
// session's own (F12 help, Alt S calculator, Alt T working-time clock,
// Alt W intermediate save). Each acts only while a declaration is open.
#pragma once

namespace zel::declaration {

void bindEditingKeys();
void unbindEditingKeys();

}  // namespace zel::declaration
