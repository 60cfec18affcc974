/*
 * Keeps a Screen of cells, a cursor and a key queue in front of a Backend. Writes mark cells dirty
 * and the screen's change observer calls showPending. That presents at once when input is awaited,
 * otherwise only after kShowEveryMs since output first became pending, so bursts of writes are
 * shown together. waitKey runs handlers bound to keys, and holdRow/awaitHeldRow keep a row shown
 * for a time unless a key comes. One Console lives in a static slot, created on first use.
 */
#include "platform/console/console.h"

#include <algorithm>

#include "platform/sys/clock.h"
#include "platform/sys/pending_output.h"

namespace zel {

Console::Console(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  // Without a backend the console runs on the headless twin.
  if (!backend_) backend_ = std::make_unique<HeadlessBackend>();
  screen_.setChangeObserver([this] { showPending(false); });
}

bool Console::cursorMoved() const {
  return row_ != shownRow_ || col_ != shownCol_ || cursorVisible_ != shownCursorVisible_;
}

void Console::showPending(bool waiting) {
  if (!screen_.anyDirty() && !cursorMoved()) return;
  if (waiting) {
    flush();
    return;
  }
  // The first pending change only records the time. A later change presents once kShowEveryMs has
  // passed since then, and a wait for input always presents.
  const long long now = clock().monotonicMs();
  if (pendingSinceMs_ < 0)
    pendingSinceMs_ = now;
  else if (now - pendingSinceMs_ >= kShowEveryMs)
    flush();
}

void Console::setColour(std::string_view colourList) {
  colours_ = parseColourList(colourList, colours_);
}

void Console::say(int row, int col, std::string_view text) {
  say(row, col, text, colours_.standard());
}

void Console::say(int row, int col, std::string_view text, Attr attr) {
  row_ = row;
  col_ = screen_.write(row, col, text, attr);
}

void Console::sayKeepAttr(int row, int col, std::string_view text) {
  row_ = row;
  col_ = screen_.writeKeepAttr(row, col, text);
}

void Console::gotoRC(int row, int col) {
  row_ = row;
  col_ = col;
}

void Console::flush() {
  backend_->present(screen_, row_, col_, cursorVisible_);
  screen_.markClean();
  pendingSinceMs_ = -1;
  shownRow_ = row_;
  shownCol_ = col_;
  shownCursorVisible_ = cursorVisible_;
}

int Console::inkey(int timeoutMs) {
  // A key the user already typed is taken without showing the screen
  // first: a burst of keys is shown once it ends (or once output waited
  // too long).
  if (!queue_.empty() || !peeked_ || !typedAhead_)
    flush();
  else
    showPending(false);
  InputEvent ev;
  bool got = false;
  if (!queue_.empty()) {
    ev = queue_.front();
    queue_.pop_front();
    got = true;
  } else if (peeked_) {
    ev = *peeked_;
    peeked_.reset();
    got = true;
  } else {
    got = backend_->poll(timeoutMs, ev);
  }
  if (!got) return key::kNone;
  heldRow_ = -1;  // the user answered something while the held row was shown
  lastKey_ = ev.key;
  if (ev.row >= 0) {
    mouseRow_ = ev.row;
    mouseCol_ = ev.col;
  }
  return ev.key;
}

int Console::waitKey(int timeoutMs) {
  const long long deadline = timeoutMs >= 0 ? clock().monotonicMs() + timeoutMs : -1;
  while (true) {
    int left = -1;
    // left is the time remaining, clamped to 0, so a loop that overran polls without waiting; -1
    // waits for ever.
    if (deadline >= 0) left = static_cast<int>(std::max(0LL, deadline - clock().monotonicMs()));
    int k = inkey(left);
    if (k == key::kNone) return k;
    auto it = bindings_.find(k);
    // A key whose handler is already running is returned as a plain key, so a handler that reads
    // its own key does not run itself again.
    if (it == bindings_.end() || std::find(running_.begin(), running_.end(), k) != running_.end())
      return k;
    KeyHandler handler = it->second;  // the callback may rebind or unbind its key
    ReadContext ctx = context_;
    running_.push_back(k);
    ++handlerDepth_;
    handler(ctx);
    --handlerDepth_;
    running_.pop_back();
    // After a handler another key is read, unless the deadline passed while it ran.
    if (deadline >= 0 && clock().monotonicMs() >= deadline) return key::kNone;
  }
}

void Console::clearKeys() {
  queue_.clear();
  peeked_.reset();
  backend_->discardTypeahead();
}

bool Console::keyWaiting() {
  if (!queue_.empty() || peeked_) return true;
  InputEvent ev;
  if (!backend_->poll(0, ev)) return false;
  // The peeked event is flagged typed ahead, so the next inkey need not present before returning
  // it.
  peeked_ = ev;
  typedAhead_ = true;
  return true;
}

void Console::holdRow(int row, int ms) {
  heldRow_ = row;
  heldUntilMs_ = clock().monotonicMs() + ms;
  flush();
}

void Console::awaitHeldRow(int row) {
  // Only the row held is waited on; any key read through inkey has already cancelled the hold.
  if (heldRow_ < 0 || heldRow_ != row) return;
  heldRow_ = -1;
  const long long left = heldUntilMs_ - clock().monotonicMs();
  // With time left and no key waiting, the screen is shown and polled for the rest: holdRow(r,
  // 2000) then awaitHeldRow(r) 500 ms later waits up to 1500 ms. An event that comes is kept as
  // peeked.
  if (left <= 0 || keyWaiting()) return;
  flush();
  InputEvent ev;
  if (backend_->poll(static_cast<int>(left), ev)) {
    peeked_ = ev;
    typedAhead_ = false;  // it came while the held row was shown
  }
}

void Console::bindKey(int key, KeyHandler handler) {
  // An empty handler unbinds the key.
  if (handler)
    bindings_[key] = std::move(handler);
  else
    bindings_.erase(key);
}

void Console::unbindKey(int key) { bindings_.erase(key); }

Console::KeyHandler Console::binding(int key) const {
  auto it = bindings_.find(key);
  return it == bindings_.end() ? KeyHandler{} : it->second;
}

void Console::tone(int hz, int ticks) {
  if (!silent_) backend_->tone(hz, ticks);
}

namespace {
std::unique_ptr<Console>& slot() {
  static std::unique_ptr<Console> c;
  return c;
}

void showInstalled(bool waiting) {
  if (slot()) slot()->showPending(waiting);
}
}  // namespace

Console& console() {
  auto& c = slot();
  if (!c) {
    // On first use a headless console is installed and showInstalled is registered, so pending
    // output is shown through whichever console is installed.
    c = std::make_unique<Console>(std::make_unique<HeadlessBackend>());
    setShowPendingOutput(&showInstalled);
  }
  return *c;
}

std::unique_ptr<Console> setConsole(std::unique_ptr<Console> c) {
  // The previous console goes back to the caller. Installing nullptr makes showInstalled do
  // nothing until console() creates a headless one again.
  auto old = std::move(slot());
  slot() = std::move(c);
  setShowPendingOutput(&showInstalled);
  return old;
}

}  // namespace zel
