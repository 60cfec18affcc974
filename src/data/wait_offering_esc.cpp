/*
 * Retries a locked attempt about once a second, and after a set time adds an Esc offer to the
 * waiting text. It returns the status of the last attempt.
 */
#include "data/wait_offering_esc.h"

#include <string>

#include "data/data_state.h"
#include "platform/sys/clock.h"

namespace zel::data::waits {

namespace {
constexpr int kEsc = 27;
constexpr int kRetryMs = 1000;
}  // namespace

Status untilDoneOrEsc(const Attempt& attempt, std::string_view waitingText,
                      int offerAfterSeconds) {
  Status s = attempt();
  // Any status other than Locked, OK included, returns at once and never touches the message line.
  if (!s.isLocked()) return s;
  DataUi& ui = dataState().out();
  Clock& c = clock();
  // For example, with offerAfterSeconds 3 at a clock of 10,000 ms, the offer appears once the
  // clock reaches 13,000.
  const long long offerAt = c.monotonicMs() + 1000LL * offerAfterSeconds;
  bool offered = false;
  ui.message(waitingText, true);
  for (;;) {
    if (!offered && c.monotonicMs() >= offerAt) {
      offered = true;
      ui.message(std::string(waitingText) + " (Esc desiste)", true);
    }
    // Before the offer a key only shortens the pause; afterwards Esc stays
    // to be seen here.
    pause(kRetryMs, offered);
    if (offered && ui.peekKey() == kEsc) {
      ui.dropKey();
      // Giving up leaves `s` as the Locked status of the previous attempt.
      break;
    }
    s = attempt();
    if (!s.isLocked()) break;
  }
  ui.clearMessage();
  return s;
}

}  // namespace zel::data::waits
