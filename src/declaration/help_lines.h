// The help lines of the declaration screens and of the lists they open,
// written centred on the message line.
#pragma once

#include <string>

namespace zel::declaration {

// The text of help line `code`; empty for a code without one. Code 2 names
// the way of typing the months that Alt A switches to.
std::string helpLineText(int code);

// Writes help line `code` on the message line, replacing what was there.
void MRODAPE(int code);

}  // namespace zel::declaration
