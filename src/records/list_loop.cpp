/*
 * Runs the key loop of a browsed list through the hooks of a ListLoop. Each key goes first to
 * firstKey; then, if the session binds it and the list does not claim it, to the bound action;
 * otherwise to onKey, whose false leaves the loop. The key the list was left with is returned: Esc
 * unless a hook or a bound key set another.
 */
#include "records/list_loop.h"

#include "declaration/screen_keys.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "shell/shell_state.h"

namespace zel::records {

namespace {

// Keys that only move the cursor: a burst of them needs no whole screen
// between them.
bool movesOnly(int k) {
  switch (k) {
    case key::kUp: case key::kDown: case key::kPgUp: case key::kPgDn:
    case key::kLeft: case key::kRight: case key::kHome: case key::kEnd:
    case key::kCtrlPgUp: case key::kCtrlPgDn: case key::kCtrlLeft: case key::kCtrlRight:
    case key::kCtrlHome: case key::kCtrlEnd:
      return true;
    default:
      return false;
  }
}

}  // namespace

int runListLoop(Browser& b, const ListLoop& loop) {
  Console& con = console();
  shell::ShellState& st = shell::shellState();
  const bool cursor = con.cursorVisible();
  con.showCursor(false);
  int leaveKey = key::kEsc;
  for (;;) {
    if (loop.beforeKey) loop.beforeKey();
    // Stops at a waiting key; the rest is drawn once no key waits.
    (void)b.stabilize();
    con.gotoRC(b.cellRow(), b.cellCol());
    const int k = con.inkey();
    if (k == key::kNone) continue;
    // Any key but a move waits for the whole screen to be drawn before it acts.
    if (!movesOnly(k)) {
      b.forceStable();
      con.gotoRC(b.cellRow(), b.cellCol());
    }
    if (loop.firstKey) {
      if (const auto goOn = loop.firstKey(k, leaveKey)) {
        if (*goOn) continue;
        break;
      }
    }
    if (con.isBound(k) && !(loop.ownsKey && loop.ownsKey(k))) {
      if (loop.beforeCallback) loop.beforeCallback();
      con.readContext().variable.clear();
      declaration::runBoundKey(con, k);
      // A bound key that set TECLAMUDA leaves the list with that key.
      if (st.TECLAMUDA) {
        leaveKey = k;
        break;
      }
      continue;
    }
    if (!loop.onKey(k, leaveKey)) break;
  }
  b.setHighlight(false);
  b.refreshCurrent();
  b.forceStable();
  con.showCursor(cursor);
  return leaveKey;
}

int moveAfterEdit(int key, int col, int ultPos, bool appending) {
  switch (key) {
    case key::kPgDn: return appending ? 0 : key::kDown;
    case key::kPgUp: return appending ? 0 : key::kUp;
    case key::kUp:
    case key::kDown: return key;
    default:
      if (key != key::kEnter && (key < 32 || key > 255)) return 0;
      // Enter or a printable key on the last column goes to the next row through queued keys and
      // returns 0; on an earlier column it moves right.
      if (col >= ultPos) {
        // The first column of the next row.
        console().pushKey(key::kDown);
        console().pushKey(key::kCtrlHome);
        return 0;
      }
      return key::kRight;
  }
}

}  // namespace zel::records
