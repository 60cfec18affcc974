// The screens of the open declaration, from the load to its close: the
// editing keys, the top bar, the turns of the screen loop (draw, entry,
// timed save, move or end dialog) and the close.
#pragma once

namespace zel::declaration {

// Returns once the declaration is closed (saved, or left without saving).
void editDeclaration();

}  // namespace zel::declaration
