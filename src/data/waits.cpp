/*
 * Implements the shared waits over one Attempt. recordLock and fileLock stop at a non-Locked
 * failure through failed(), show a waiting text, retry every half second through pause(), and end
 * with tellGaveUp when time runs out or Esc is seen. open retries silently once a second. pause
 * can leave Esc in the keyboard buffer, so that escWaiting can still peek at it afterwards.
 */
#include "data/waits.h"

#include <algorithm>

#include "data/data_state.h"
#include "platform/sys/clock.h"
#include "platform/sys/cp850.h"

namespace zel::data::waits {

namespace {

constexpr int kEsc = 27;
constexpr int kStepMs = 500;

bool escWaiting() { return dataState().out().peekKey() == kEsc; }

// A failure other than someone else's lock: say what it was and stop.
bool failed(const Status& s) {
  tellGaveUp();
  dataState().out().alert(s.toString());
  return false;
}

}  // namespace

void tellGaveUp() {
  dataState().out().lastingMessage(
      "ATENÇAO! Registro näo ficou disponível. Dado näo será gravado."_cp);
}

void pause(int ms, bool keepEsc) {
  DataUi& ui = dataState().out();
  Clock& c = clock();
  const long long end = c.monotonicMs() + ms;
  for (;;) {
    int k = ui.peekKey();
    if (k != 0) {
      // Other keys are dropped so they only shorten this pause. Esc is left pending only when
      // keepEsc is set.
      if (!(keepEsc && k == kEsc)) ui.dropKey();
      return;
    }
    long long now = c.monotonicMs();
    if (now >= end) return;
    // Sleeps no more than 50 ms at a time, so a key is noticed quickly and the end is not
    // overshot.
    c.sleepMs(static_cast<int>(std::min<long long>(50, end - now)));
  }
}

bool recordLock(const Attempt& attempt, std::optional<double> seconds, std::string_view alias) {
  Status s = attempt();
  if (s.ok()) return true;
  if (!s.isLocked()) return failed(s);
  DataUi& ui = dataState().out();
  double left = seconds.value_or(2.0);
  std::string waiting = std::string("Aguardando registro ficar disponível no arquivo "_cp);
  waiting += alias;
  ui.message(waiting, true);
  // Esc is checked before each retry, so an Esc already waiting ends the wait without a retry.
  // With the default 2 seconds there are up to four retries after the first try.
  while (left > 0 && !escWaiting()) {
    s = attempt();
    if (s.ok()) {
      ui.clearMessage();
      return true;
    }
    if (!s.isLocked()) return failed(s);
    pause(kStepMs, true);
    left -= 0.5;
  }
  tellGaveUp();
  return false;
}

bool fileLock(const Attempt& attempt, std::optional<double> seconds,
              std::string_view waitingText) {
  Status s = attempt();
  if (s.ok()) return true;
  if (!s.isLocked()) return failed(s);
  DataUi& ui = dataState().out();
  // Seconds 0 waits without end, and no value means 2 seconds. A negative value gets one retry,
  // because the check comes after the retry.
  const bool endless = seconds.has_value() && *seconds == 0;
  double left = seconds.value_or(2.0);
  ui.message(waitingText, true);
  for (;;) {
    // The endless wait does not look at the keyboard, so Esc is spent too.
    pause(kStepMs, !endless);
    left -= 0.5;
    s = attempt();
    if (s.ok()) {
      ui.clearMessage();
      return true;
    }
    if (!s.isLocked()) return failed(s);
    // Checked after the try, so the last half-second step still gets its attempt.
    if (!endless && (left <= 0 || escWaiting())) break;
  }
  tellGaveUp();
  return false;
}

Status open(const Attempt& attempt, int seconds) {
  for (int tries = 1;; ++tries) {
    Status s = attempt();
    if (s.ok() || !s.isLocked()) return s;
    // For example, seconds 3 gives tries 1, 2 and 3 with two one-second pauses. With seconds 0 or
    // less the count never stops it.
    if (seconds > 0 && tries >= seconds) return s;
    pause(1000, false);
  }
}

}  // namespace zel::data::waits
