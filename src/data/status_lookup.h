// The status register's lookup: the description of a taxpayer's status
// code (table STATUS, area "44"), for list columns, for a code typed in a
// form, and for the declaration's first page.
#pragma once

#include <string>

namespace zel::data {

// Width of a status description.
inline constexpr size_t kStatusWidth = 13;

// VE_STAT(code, mode): the description of `code` (13 blanks for 0 or a code
// without a row), the status table opened shared when it is not open.
// Mode 3 only returns it. Mode 1 (the check of a code typed in a form) first
// opens the status list when the code has no row, from which Enter puts the
// chosen code into the field being read; then, as mode 0, the description
// (of the code chosen, or of the one typed) is shown at row top + 3, column
// left + 9 of the screen, (top, left) being the form window's corner. The
// area current before is selected again. The form's check accepts always.
std::string VE_STAT(int code, int mode, int top = 0, int left = 0);

}  // namespace zel::data
