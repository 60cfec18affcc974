/*
 * Replays a printer byte stream onto sheets, following the line and column as a printer would.
 * Known control strings take up columns and print nothing, and the two pitch strings switch
 * condensed pitch on or off. Printable characters go through put, which stacks overprinted text
 * into layers. printedAt reads a finished sheet back.
 */
#include "printing/page_image.h"

#include <algorithm>

namespace zel::printing {
namespace {

// Writes the character into the first layer that has a blank at that column, or starts a new layer
// padded with blanks. For example, "ABC", then CR, then "___" leaves "ABC" in layer 0 and "___" in
// layer 1.
void put(PrintedSheet& sheet, size_t line, size_t col, char c, bool condensed) {
  if (sheet.lines.size() <= line) sheet.lines.resize(line + 1);
  PrintedLine& l = sheet.lines[line];
  if (condensed) l.condensed = true;
  for (auto& layer : l.layers) {
    if (layer.size() <= col) layer.resize(col + 1, ' ');
    if (layer[col] == ' ') {
      layer[col] = c;
      return;
    }
  }
  l.layers.emplace_back(col, ' ');
  l.layers.back() += c;
}

}  // namespace

std::vector<PrintedSheet> readSheets(std::string_view bytes, const std::string& normal,
                                     const std::string& condensed,
                                     const std::vector<std::string>& controls) {
  std::vector<std::string> known = controls;
  known.push_back(normal);
  known.push_back(condensed);
  // An empty string would match at every position without moving i, so the loop would never end.
  std::erase_if(known, [](const std::string& k) { return k.empty(); });
  // Longest first, so a control string that is a prefix of a longer one cannot match in its place.
  std::sort(known.begin(), known.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });

  std::vector<PrintedSheet> sheets(1);
  size_t line = 0, col = 0;
  bool small = false;
  for (size_t i = 0; i < bytes.size();) {
    auto match = std::find_if(known.begin(), known.end(),
                              [&](const std::string& k) { return bytes.substr(i).starts_with(k); });
    if (match != known.end()) {
      // The pitch that is set marks the line only when a character is printed on it.
      if (*match == condensed) small = true;
      else if (*match == normal) small = false;
      col += match->size();
      i += match->size();
      continue;
    }
    char c = bytes[i++];
    switch (c) {
      case '\f':
        sheets.emplace_back();
        line = col = 0;
        break;
      case '\r': col = 0; break;
      case '\n': ++line; break;
      // A blank only moves the column, so it never hides what an earlier pass printed there.
      case ' ': ++col; break;
      default: put(sheets.back(), line, col++, c, small);
    }
  }
  // Only a trailing empty sheet is dropped; a stream with nothing printed still gives one empty
  // sheet.
  if (sheets.size() > 1 && sheets.back().lines.empty()) sheets.pop_back();
  return sheets;
}

bool printedAt(const PrintedSheet& sheet, int line, int column, std::string_view text) {
  if (line < 0 || static_cast<size_t>(line) >= sheet.lines.size()) return false;
  for (const auto& layer : sheet.lines[static_cast<size_t>(line)].layers) {
    // The padding keeps substr from running short when the layer ends before column plus the
    // text's length.
    std::string padded = layer + std::string(text.size() + static_cast<size_t>(column), ' ');
    if (std::string_view(padded).substr(static_cast<size_t>(column), text.size()) == text)
      return true;
  }
  return false;
}

}  // namespace zel::printing
