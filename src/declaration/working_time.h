// The working time spent on the open declaration (TEM_USO, seconds): banked
// whenever the clock is paused and at every save, the running interval
// restarted on resume, counted across midnight on the program clock.
#pragma once

#include "declaration/declaration_state.h"

namespace zel::declaration {

// The largest working time the summary's TEM_USO field (N 6) holds.
inline constexpr double kMaxWorkingTime = 999999;
inline constexpr long kSecondsPerDay = 86400;

// Seconds since midnight on the program clock.
long secondsSinceMidnight();
// Seconds from `from` to `to` (seconds since midnight); a `to` earlier than
// `from` is on the next day.
long elapsedSeconds(long from, long to);

// Adds the running interval to TEM_USO (and to what the next hand-over
// receives) and starts a new one now. Nothing runs while paused (SEMHORA).
void bankWorkingTime(DeclarationState& d);

}  // namespace zel::declaration
