// The key loop both list browsers run (the record lists of editrur.cpp and
// the monthly tables of month_table.cpp): draw what the keys leave time
// for, read a key, give it to the list or to the session's callbacks.
//
// A burst of moves is drawn once: while keys wait, only the current row is
// drawn between them, and the rest when the burst ends. Any other key sees
// the whole screen first. The terminal's cursor stands on the current cell.
#pragma once

#include <functional>
#include <optional>

#include "platform/widgets/browser.h"

namespace zel::records {

struct ListLoop {
  // Before each key is read: the list notes where its cursor stands.
  std::function<void()> beforeKey;
  // Keys the list takes before the session's callbacks of the same keys:
  // nullopt when `k` is not one of them, else whether the list goes on.
  std::function<std::optional<bool>(int k, int& leaveKey)> firstKey;
  // Bound keys the list handles itself.
  std::function<bool(int k)> ownsKey;
  // Before a session callback runs (the help's field, for F12).
  std::function<void()> beforeCallback;
  // The list's keys; false when the list is left with `leaveKey`.
  std::function<bool(int k, int& leaveKey)> onKey;
};

// Runs the loop over `b` until the list is left or a callback asks to leave
// the screen (TECLAMUDA); returns the key it was left with. The rows are
// drawn without a highlight afterwards.
int runListLoop(Browser& b, const ListLoop& loop);

// The move after a cell edit, from the key that ended it: the next column,
// or the first column of the next row once `col` reaches `ultPos` (those two
// keys are queued and 0 is returned). PgDn and PgUp move no row while a new
// row is being appended.
int moveAfterEdit(int key, int col, int ultPos, bool appending);

}  // namespace zel::records
