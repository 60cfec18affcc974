/*
 * Tracks working time in the declaration state. TEM_USO holds the banked seconds and INI_DECLA and
 * FIM_DECLA bound the running interval. VETEMPO adds the running interval to the banked time and
 * can show the total at the top right with an On/Off flag. toggleClock flips the shell's SEMHORA,
 * banking the time first when it pauses.
 */
#include "declaration/working_time.h"

#include <algorithm>
#include <string>

#include "declaration/declaration_store.h"
#include "helpers/text_helpers.h"
#include "platform/console/colour.h"
#include "platform/console/console.h"
#include "platform/sys/clock.h"
#include "screen/console.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

bool paused() { return shell::shellState().SEMHORA; }

void showClock(double seconds) {
  const std::string text = SEG_HOR_2(seconds) + (paused() ? " Off" : " On ");
  const auto attr = parseColourPair(screenState().COR_2_CLI);
  if (attr) console().say(0, 67, text, *attr);
  else console().say(0, 67, text);
}

}  // namespace

long secondsSinceMidnight() {
  const CivilTime t = clock().now();
  return t.hour * 3600L + t.minute * 60L + t.second;
}

// For example, from 86000 to 400 gives 400 - 86000 + 86400 = 800 seconds. Only one midnight
// crossing can be counted.
long elapsedSeconds(long from, long to) { return to >= from ? to - from : to - from + kSecondsPerDay; }

void bankWorkingTime(DeclarationState& d) {
  const long now = secondsSinceMidnight();
  if (!paused()) {
    const double before = d.TEM_USO;
    // The sum is capped at kMaxWorkingTime, and the hand-over gets only what was actually added.
    // With TEM_USO at 999990 and 20 seconds elapsed, it gains 9.
    d.TEM_USO = std::min(kMaxWorkingTime, d.TEM_USO + static_cast<double>(elapsedSeconds(d.INI_DECLA, now)));
    d.bankedSinceHandover += d.TEM_USO - before;
  }
  d.INI_DECLA = d.FIM_DECLA = now;
}

double VETEMPO(bool show) {
  DeclarationState& d = declarationState();
  const long now = secondsSinceMidnight();
  // While paused, the interval restarts at every call, so TEMGAST equals TEM_USO.
  if (paused()) d.INI_DECLA = now;
  d.FIM_DECLA = now;
  d.TEMGAST = std::min(kMaxWorkingTime,
                       d.TEM_USO + static_cast<double>(elapsedSeconds(d.INI_DECLA, d.FIM_DECLA)));
  if (show) showClock(d.TEMGAST);
  return d.TEMGAST;
}

void toggleClock() {
  DeclarationState& d = declarationState();
  shell::ShellState& sh = shell::shellState();
  if (!sh.SEMHORA) {
    // Banking has to come before SEMHORA is set, because bankWorkingTime adds nothing once paused.
    bankWorkingTime(d);
    sh.SEMHORA = true;
  } else {
    sh.SEMHORA = false;
    // Resuming restarts the interval now, so the paused time is never counted.
    d.INI_DECLA = d.FIM_DECLA = secondsSinceMidnight();
  }
  VETEMPO(true);
}

}  // namespace zel::declaration
