/*
 * Plays back a script of timed input events on the program clock and records each present, so the
 * console can run without a terminal; once the script is used up, timed reads get nothing and
 * untimed reads get Esc.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/console/backend.h"
#include "platform/console/keys.h"
#include "platform/sys/clock.h"

namespace zel {

void HeadlessBackend::present(const Screen& s, int row, int col, bool visible) {
  ++presents;
  if (onPresent) onPresent(s);
  cursorRow = row;
  cursorCol = col;
  cursorVisible = visible;
}

bool HeadlessBackend::poll(int timeoutMs, InputEvent& out) {
  Clock& c = clock();
  if (next_ < events_.size()) {
    const Scripted& s = events_[next_];
    long long wait = s.dueMs - c.monotonicMs();
    if (wait > 0) {
      // An event not due within the timeout stays queued: a 50 ms poll with the event 200 ms away
      // sleeps 50 ms and returns false, and a later poll still finds it.
      if (timeoutMs >= 0 && wait > timeoutMs) {
        if (timeoutMs > 0) c.sleepMs(timeoutMs);
        return false;
      }
      c.sleepMs(static_cast<int>(wait));
    }
    out = s.event;
    ++next_;
    return true;
  }
  if (timeoutMs >= 0) {
    if (timeoutMs > 0) c.sleepMs(timeoutMs);
    return false;
  }
  if (++escapesAfterEnd > 10000) {
    std::fputs("HeadlessBackend: key script ran dry and Esc is being ignored\n", stderr);
    std::abort();
  }
  out = InputEvent{key::kEsc, -1, -1};
  return true;
}

void HeadlessBackend::discardTypeahead() {
  while (next_ < events_.size() && events_[next_].typed) ++next_;
}

}  // namespace zel
