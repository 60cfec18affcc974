// Console: the screen, the cursor, the colour in use and the keyboard.
//
// Every screen of the program draws through the console returned by
// console(). Output is buffered in the Screen and sent to the backend when
// input is awaited, when the program pauses on its clock, when flush() is
// called, and during long work once it has waited kShowEveryMs to be shown
// (so a loop of thousands of writes does not send thousands of updates).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/colour.h"
#include "platform/console/keys.h"
#include "platform/console/screen.h"

namespace zel {

// What is being read when a bound key is pressed: the routine, its line and
// the variable of the field (empty outside a form).
struct ReadContext {
  std::string routine;
  int line = 0;
  std::string variable;
};

class Console {
 public:
  // A null backend gives a headless one with an empty script.
  explicit Console(std::unique_ptr<Backend> backend);
  // The screen reports its changes to this object.
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Longest time drawn output waits to be shown during work that writes
  // without reading keys.
  static constexpr long long kShowEveryMs = 30;

  Screen& screen() { return screen_; }
  Backend& backend() { return *backend_; }

  // Current colour list (SetColor): the standard slot is used by say(), the
  // enhanced slot by entry fields. Slots missing or malformed in the text
  // keep their current value.
  void setColour(std::string_view colourList);
  void setColour(const ColourList& c) { colours_ = c; }
  const ColourList& colours() const { return colours_; }

  // Writing, clipped at the screen's edges. The cursor ends after the text
  // (column row/col + length, which may be 80), as on the old consoles.
  void say(int row, int col, std::string_view text);             // standard colour
  void say(int row, int col, std::string_view text, Attr attr);  // given colour
  void sayKeepAttr(int row, int col, std::string_view text);     // colours on screen kept

  void gotoRC(int row, int col);
  int row() const { return row_; }
  int col() const { return col_; }
  void showCursor(bool on) { cursorVisible_ = on; }
  bool cursorVisible() const { return cursorVisible_; }

  // Sends changed cells and the cursor to the backend and marks the screen
  // clean. Every key read flushes first, but for one the user typed ahead
  // (seen by keyWaiting), which shows only what waited kShowEveryMs.
  void flush();
  // Shows what is pending: all of it when `waiting` (a pause follows), only
  // output pending for kShowEveryMs or more otherwise.
  void showPending(bool waiting);

  // Raw key read (INKEY): timeoutMs < 0 waits for ever, 0 does not wait;
  // returns key::kNone when nothing came in time (lastKey() is then left as
  // it was). Pushed keys come first, then the backend's. Bound keys are
  // returned like any other. A mouse event sets mouseRow()/mouseCol().
  int inkey(int timeoutMs = -1);
  // Wait-state read: a bound key runs its callback with the current read
  // context and the wait goes on; any other key is returned. A key whose
  // callback is already running (the callback itself reads keys) is returned
  // instead of running it again. The time limit covers the whole wait,
  // callbacks included (measured on zel::clock()). Used by the form reader,
  // menus, browsers and prompts.
  int waitKey(int timeoutMs = -1);
  int lastKey() const { return lastKey_; }
  // Puts keys in front of what the user types (KEYBOARD).
  void pushKey(int key) { queue_.push_back({key, -1, -1}); }
  // Empties the pushed keys and the type-ahead (see Backend::discardTypeahead).
  void clearKeys();
  // True when a key is waiting (queued or at the backend); does not take it.
  bool keyWaiting();

  // A text on screen row `row` that the user must get to see, such as a
  // write that was given up: the screen is shown at once, and until a key
  // is read or `ms` pass on the program clock, whoever is about to write
  // over that row calls awaitHeldRow() first.
  void holdRow(int row, int ms);
  // While `row` is held: shows the screen and waits until a key comes (it
  // stays for its reader) or the hold's time is up. Ends the hold; returns
  // at once when the row is not held.
  void awaitHeldRow(int row);

  // Row and column of the last mouse event read.
  int mouseRow() const { return mouseRow_; }
  int mouseCol() const { return mouseCol_; }

  // Key bindings (SET KEY). A callback gets the read context of the moment.
  using KeyHandler = std::function<void(const ReadContext&)>;
  void bindKey(int key, KeyHandler handler);
  void unbindKey(int key);
  bool isBound(int key) const { return bindings_.count(key) != 0; }
  KeyHandler binding(int key) const;
  // Every binding taken away, for a box that reads its own keys, and given
  // back afterwards (bindings made meanwhile are dropped).
  std::map<int, KeyHandler> suspendBindings() { return std::exchange(bindings_, {}); }
  void resumeBindings(std::map<int, KeyHandler> saved) { bindings_ = std::move(saved); }

  // The read in progress, set by readers for the callbacks and for help.
  ReadContext& readContext() { return context_; }

  // A tone of `hz` for `ticks` eighteenths of a second; nothing when silenced.
  void tone(int hz, int ticks);
  void setSilent(bool silent) { silent_ = silent; }

 private:
  Screen screen_;
  std::unique_ptr<Backend> backend_;
  ColourList colours_;
  int row_ = 0, col_ = 0;
  bool cursorVisible_ = true;
  int lastKey_ = 0;
  int mouseRow_ = -1, mouseCol_ = -1;
  std::deque<InputEvent> queue_;
  std::optional<InputEvent> peeked_;  // taken from the backend by keyWaiting()
  bool typedAhead_ = false;           // peeked_ was waiting when keyWaiting() looked
  std::map<int, KeyHandler> bindings_;
  ReadContext context_;
  bool silent_ = false;
  bool cursorMoved() const;
  long long pendingSinceMs_ = -1;  // when the screen left the state last shown
  int shownRow_ = -1, shownCol_ = -1;
  bool shownCursorVisible_ = true;
  int handlerDepth_ = 0;
  int heldRow_ = -1;           // row held by holdRow(); -1 for none
  long long heldUntilMs_ = 0;  // on zel::clock()
  std::vector<int> running_;  // bound keys whose callbacks are running
};

// The program's console. Starts as a headless console with an empty script;
// main() installs the ncurses one. Waits and long loops of the layers below
// show its pending output (platform/sys/pending_output.h).
Console& console();
// Installs a console; returns the previous one (tests restore it).
std::unique_ptr<Console> setConsole(std::unique_ptr<Console> c);

}  // namespace zel
