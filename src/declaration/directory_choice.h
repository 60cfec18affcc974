// Key F7 at the taxpayer prompt: another data directory of the list becomes
// the current one.
#pragma once

namespace zel::declaration {

// The terminal's directory list (area "26") in the list editor: an "S"
// typed in a row's SEL. column makes that directory the current data
// directory, whose register is then shown in the taxpayer box; rows can
// be added, changed and deleted. Esc leaves it.
void chooseDataDirectory();

}  // namespace zel::declaration
