/*
 * Parses a UTF-8 help source into entries, each holding a key and its text in code page 850. Lines
 * starting with '#' are skipped, and a line "[NAME]" opens a section under the upper-cased name.
 * The text lines that follow are joined with break markers chosen from the blank lines and leading
 * characters around them. Problems are added to the optional errors list with their line numbers,
 * and parsing goes on past them.
 */
#include "screen/help_source.h"

#include <set>

#include "platform/sys/cp850.h"

namespace zel {

namespace {

// The soft break joins the lines of one paragraph; hard breaks end a paragraph or a line.
constexpr std::string_view kSoftBreak = "\x8D\n";
constexpr std::string_view kHardBreak = "\r\n";

std::string_view stripRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Paragraph ends at the end of a section are not part of its text.
void closeText(std::string& text) {
  while (text.size() >= kHardBreak.size() && text.ends_with(kHardBreak))
    text.resize(text.size() - kHardBreak.size());
}

}  // namespace

std::vector<HelpEntry> parseHelpSource(std::string_view utf8, std::vector<std::string>* errors) {
  std::vector<HelpEntry> out;
  std::set<std::string> seen;
  int lineNo = 0;
  int blankLines = 0;   // blank lines since the last text line
  bool started = false;  // a text line was taken in this section
  auto problem = [&](const std::string& what) {
    if (errors) errors->push_back("line " + std::to_string(lineNo) + ": " + what);
  };
  while (!utf8.empty()) {
    const size_t nl = utf8.find('\n');
    // Trailing spaces, tabs and CR are removed, so CRLF files read the same; leading spaces are
    // kept because they decide the break.
    std::string_view line = stripRight(utf8.substr(0, nl));
    utf8.remove_prefix(nl == std::string_view::npos ? utf8.size() : nl + 1);
    ++lineNo;
    if (line.starts_with("#")) continue;
    // "[]" is too short to be a key and falls through as text.
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      if (!out.empty()) closeText(out.back().text);
      std::string name = cp850Upper(std::string(line.substr(1, line.size() - 2)));
      if (name.size() > kHelpKeyWidth) problem("key " + name + " is longer than 10");
      // A key that is too long or repeated is reported but still appended, so the output can hold
      // two entries with the same key.
      if (!seen.insert(name).second) problem("key " + name + " given twice");
      out.push_back({name, {}});
      started = false;
      blankLines = 0;
      continue;
    }
    if (line.empty()) {
      ++blankLines;
      continue;
    }
    if (out.empty()) {
      problem("text before the first key");
      continue;
    }
    bool lossless = true;
    std::string text = utf8ToCp850(line, &lossless);
    if (!lossless) problem("text outside code page 850");
    std::string& into = out.back().text;
    // "Alpha", a blank line, "Beta" gives two hard breaks between them, however many blank lines
    // there are. A line starting with ' ' or '-' gets one hard break, and any other line gets a
    // soft break. Blank lines before a section's first text add nothing.
    if (started) {
      if (blankLines > 0) {
        into += kHardBreak;
        into += kHardBreak;
      } else if (line.front() == ' ' || line.front() == '-') {
        into += kHardBreak;
      } else {
        into += kSoftBreak;
      }
    }
    into += text;
    started = true;
    blankLines = 0;
  }
  if (!out.empty()) closeText(out.back().text);
  return out;
}

}  // namespace zel
