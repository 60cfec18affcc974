// The printed sheets a byte stream makes: what a line printer would put on
// paper, line by line, with what was printed over each line (rules under
// headings) kept as further layers. The PDF drawing reads it, and so do
// the checks of the layouts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zel::printing {

struct PrintedLine {
  // Layer 0 is the first pass over the line; each overprint that meets
  // printed characters goes to the next layer that is free there.
  std::vector<std::string> layers;
  bool condensed = false;  // something on it was printed in condensed pitch
};

struct PrintedSheet {
  std::vector<PrintedLine> lines;
};

// `normal` and `condensed` are the printer's pitch strings (STRING0 and
// STRING1); they and any other string in `controls` take columns but print
// nothing. A final form feed does not start another sheet.
std::vector<PrintedSheet> readSheets(std::string_view bytes, const std::string& normal,
                                     const std::string& condensed,
                                     const std::vector<std::string>& controls = {});

// Whether `text` stands at (line, column) of the sheet in one of its layers.
bool printedAt(const PrintedSheet& sheet, int line, int column, std::string_view text);

}  // namespace zel::printing
