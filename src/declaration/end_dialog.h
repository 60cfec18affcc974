// Closing the open declaration once the end dialog was answered "Sim"
// (save everything) or "Ignore" (drop what changed since the last save).
#pragma once

namespace zel::declaration {

// The screens give way to the taxpayer box; then INI "I" closes the work
// copies without saving, "S" saves. True when the declaration is closed. A
// save given up or failed leaves it open (INI "N"), the user told why, and
// the caller brings the screens back.
bool closeDeclaration();

}  // namespace zel::declaration
