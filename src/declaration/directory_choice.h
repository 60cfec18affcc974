// Key F7 at the taxpayer prompt: another data directory of the list becomes
// the current one.
#pragma once

namespace zel::declaration {

// The directories of the terminal's list (area "26") in a pick list; the
// one chosen with Enter becomes the current data directory, whose register
// is then shown in the taxpayer box. Esc changes nothing.
void chooseDataDirectory();

}  // namespace zel::declaration
