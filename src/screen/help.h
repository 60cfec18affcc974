// Help texts: the table of texts in the program directory (HELPATXT, one
// memo per key) and the box that shows one of them read-only until Esc.
//
// Keys: "GERAL", "FUNCOES", "TELA" + the screen on display in two digits,
// and the name of a field in upper case. The box sits at the top of the
// screen, as tall as the text (13 text rows at most, then it scrolls), with
// its title in the top line of the frame and the hint in the bottom line.
// While it is open no bound key runs, so F12 there does nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zel {

// The list on display, for help asked without a field: the list editor's
// current column names the field of its text; a monthly table has no field
// of its own and shows the text of the screen.
struct HelpList {
  enum class Kind { kNone, kRecords, kMonthly };
  Kind kind = Kind::kNone;
  std::string columnField;  // kRecords: the field of the current column
};

struct HelpState {
  bool showing = false;  // a text is on display: new requests return at once
  HelpList list;
};

HelpState& helpState();
void resetHelpState();

// The list editor and the monthly tables say which list is on display for
// as long as this lives.
class HelpListScope {
 public:
  explicit HelpListScope(HelpList list);
  ~HelpListScope();
  HelpListScope(const HelpListScope&) = delete;
  HelpListScope& operator=(const HelpListScope&) = delete;
  // The list editor moved to another column.
  void setColumnField(std::string field);

 private:
  HelpList saved_;
};

// The key a request looks for: the name given (a leading "M->" removed,
// upper case), or, for an empty name or the list cell "MGETVAR", the list
// on display: the column's field, or "TELA" + the screen for a monthly
// table. Empty when there is nothing to look for.
std::string helpKeyFor(std::string_view name);

// The text stored for a key, nullopt when the table or the key is missing.
std::optional<std::string> helpText(std::string_view key);

// Shows the text of a key (see helpKeyFor). Nothing when a text is already
// on display, when the help files are missing or the key has no text; an
// alert " Help näo encontrado..." when there is no key at all.
void TXT_HELP(std::string_view key);

// The help bar's action: 1 "GERAL", 2 the screen on display, 3 the field
// being read, 4 "FUNCOES"; 0 first lets the user choose in window 6 (the
// help bar on display) with the letters G, T, C and F.
void MOSTRA_HELP(int choice);

// F12: the text of the field being read.
void MOS_HELP();

// The box's geometry for a text: the number of text rows (13 at most, 13
// for an empty text) when wrapped at the box's width.
int helpBoxRows(std::string_view text);
inline constexpr int kHelpWrapWidth = 52;
inline constexpr int kHelpWindow = 8;

}  // namespace zel
