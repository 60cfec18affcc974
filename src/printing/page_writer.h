// Positioned printing: the reports place text at (line, column) and one
// writer turns those places into the bytes a line printer expects, the
// same for every route (port, file, system printer, PDF).
//
//  - a later line: CR LF for each line skipped;
//  - an earlier line: form feed first, then down from line 0;
//  - an earlier column of the same line: CR alone, so the new text prints
//    over the old (rules under headings);
//  - a later column: blanks.
// Control strings are written as text and count as columns, as they did on
// the printers these layouts were drawn for.
#pragma once

#include <string>
#include <string_view>

namespace zel::printing {

class PageWriter {
 public:
  // Writes `text` at (line, column).
  void at(int line, int column, std::string_view text);
  // Writes at the current position.
  void here(std::string_view text) { at(line_, column_, text); }
  // Form feed; the position returns to line 0, column 0.
  void eject();
  // The position becomes line 0, column 0 with nothing sent (the top of a
  // page that is already fresh).
  void home();

  int line() const { return line_; }
  int column() const { return column_; }
  // Everything written since the last take.
  const std::string& bytes() const { return out_; }
  std::string take();

 private:
  std::string out_;
  int line_ = 0;
  int column_ = 0;
};

}  // namespace zel::printing
