/*
 * Keeps the printer's position in line_ and column_, so each write sends only the movement bytes
 * it needs. Negative places are clamped to zero.
 */
#include "printing/page_writer.h"

#include <utility>

namespace zel::printing {

void PageWriter::at(int line, int column, std::string_view text) {
  if (line < 0) line = 0;
  if (column < 0) column = 0;
  if (line < line_) eject();
  while (line_ < line) {
    out_ += "\r\n";
    ++line_;
    column_ = 0;
  }
  if (column < column_) {
    out_ += '\r';
    column_ = 0;
  }
  // Never negative here: when the column was earlier, the CR above reset column_ to 0.
  out_.append(static_cast<size_t>(column - column_), ' ');
  out_ += text;
  column_ = column + static_cast<int>(text.size());
}

void PageWriter::eject() {
  out_ += '\f';
  line_ = 0;
  column_ = 0;
}

void PageWriter::home() {
  line_ = 0;
  column_ = 0;
}

std::string PageWriter::take() { return std::exchange(out_, {}); }

}  // namespace zel::printing
