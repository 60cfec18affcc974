// The list editor: every repeating list of the system (properties, assets,
// debts, cash book, notes, directory lists) is shown and edited by EDITA
// over the rows of the mode's table, as list_modes.h describes the mode.
//
// A list starts in append mode (a blank row to type into) when it holds no
// row; moving down past the last row enters it too. A value typed into a
// cell goes through the column's check; a confirmed value is stored at
// once, the blank row's record being added first, under a record lock (a
// refused lock or append writes nothing and says so), and what depends on
// it is recomputed. Lists nest: a list opened from inside another keeps
// the outer one's state and gives it back (NestedList).
#pragma once

#include <string>

#include "platform/sys/value.h"

namespace zel::records {

// The editor's working values, shared by every list (and read by the
// monthly tables): the mode running, the cursor column and screen row, the
// append mode, the one-value clipboard and the cash book's type of entry.
struct ListState {
  int OPC = 0;
  int PONTEIRO = 1;
  int PONTVERT = 1;
  bool LAPPEND = false;
  bool clipSet = false;  // CLIPTEX holds a value (nothing before the first copy)
  Value CLIPTEX;
  std::string TIPOCR = "C";
  int footer = 0;  // the help line of the list running
};
ListState& listState();
void resetListState();  // tests

// Keeps the list state, the selected area and the footer of the list that
// opens another one, and gives them back when the inner list ends.
class NestedList {
 public:
  NestedList();
  ~NestedList();
  NestedList(const NestedList&) = delete;
  NestedList& operator=(const NestedList&) = delete;

 private:
  ListState saved_;
  std::string area_;
};

// Runs list `mode` on its table (the area the mode names must be open).
// `sub` 1 is the cash book opened to book an asset's sale or purchase.
// While SO_MOS is 0 the list is drawn, without a cursor, and left at once.
// Returns the key the list was left with (Esc, Tab, Shift+Tab, or the key
// of a granted screen request); a list a declaration screen is made of
// sets ULTTECLA to it and TECLAMUDA.
int EDITA(int mode, int sub = 0);

// The directory lists (modes 14 and 15) in their window, under the lines
// that say what they are for.
int runDirectoryList(int mode);

// Makes the declaration's lists run through EDITA (the shell installs it at
// start-up).
void installListEditor();

}  // namespace zel::records
