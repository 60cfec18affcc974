// A wait that never hangs the terminal: it retries while someone else holds
// what is wanted and, after a few seconds, lets the user give up with Esc.
//
// For the waits the user would otherwise sit through without end: opening a
// table another terminal or program holds exclusive while it loads or saves.
#pragma once

#include <string_view>

#include "data/waits.h"

namespace zel::data::waits {

// Seconds of waiting before Esc is offered.
inline constexpr int kOfferEscAfterSeconds = 3;

// Tries `attempt` once a second while it reports Locked, showing
// `waitingText` centred on the message line; once `offerAfterSeconds` have
// passed on the program clock the text gets " (Esc desiste)" and an Esc
// typed ends the wait (a key typed before that is discarded). Returns the
// last attempt's status: OK, another failure at once, or Locked when the
// user gave up. The message line is cleared when the wait showed it.
Status untilDoneOrEsc(const Attempt& attempt, std::string_view waitingText,
                      int offerAfterSeconds = kOfferEscAfterSeconds);

}  // namespace zel::data::waits
