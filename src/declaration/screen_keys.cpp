/*
 * Takes the screen keys' callbacks away for a scope and restores them afterwards, replays a bound
 * key ahead of keys already typed, and shows alerts with those keys suspended so a waiting box
 * keeps every key to itself.
 */
#include "declaration/screen_keys.h"

#include "screen/messages.h"

namespace zel::declaration {

KeySuspension::KeySuspension(Console& con) : con_(con) {
  for (int k : kSuspendedKeys) {
    if (!con_.isBound(k)) continue;
    saved_.emplace_back(k, con_.binding(k));
    con_.unbindKey(k);
  }
}

KeySuspension::~KeySuspension() {
  for (auto& [k, handler] : saved_) con_.bindKey(k, std::move(handler));
}

void runBoundKey(Console& con, int key) {
  std::vector<int> typed;
  while (con.keyWaiting()) typed.push_back(con.inkey(0));
  // The bound key goes in first, so the wait below runs its callback before any of the keys held
  // back.
  con.pushKey(key);
  for (int k : typed) con.pushKey(k);
  (void)con.waitKey(0);
}

std::string screenAlert(std::string_view message, int kind) {
  KeySuspension quiet;
  return AVISOSN(message, kind);
}

std::string screenAlert(const std::vector<std::string>& lines, int kind) {
  KeySuspension quiet;
  return AVISOSN(lines, kind);
}

}  // namespace zel::declaration
