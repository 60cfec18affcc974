// The delivered help texts as written in data/help/: UTF-8 text in
// sections, each opened by a line holding its key in brackets ("[TELA01]").
//
// Inside a section the lines of a paragraph are joined with the soft line
// break of memo texts (0x8D LF), so the help box wraps them to its own
// width; a blank line ends a paragraph (CR LF CR LF), and a line that
// starts with a blank or "-" starts a line of its own (CR LF), for lists
// of keys. Lines starting with "#" outside the text are comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zel {

// The width of the help key (field NOME).
inline constexpr size_t kHelpKeyWidth = 10;

struct HelpEntry {
  std::string name;  // upper case, at most kHelpKeyWidth
  std::string text;  // code page 850, as stored in the memo
};

// The sections of one source file in order. Problems (a key that is too
// long or given twice, text outside code page 850, text before the first
// key) are added to `errors` with the line number.
std::vector<HelpEntry> parseHelpSource(std::string_view utf8, std::vector<std::string>* errors);

}  // namespace zel
