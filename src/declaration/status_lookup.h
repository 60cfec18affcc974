// The description of a declaration's status code, from the STATUS table of
// the program directory.
#pragma once

#include <optional>
#include <string>

namespace zel::declaration {

inline constexpr size_t kStatusDescriptionWidth = 13;

// The description (13 wide) of a code, nullopt when the code has no row or
// the table cannot be opened. The area selected before is selected again.
std::optional<std::string> statusDescription(int code);

}  // namespace zel::declaration
