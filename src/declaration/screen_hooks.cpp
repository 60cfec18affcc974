#include "declaration/screen_hooks.h"

#include "declaration/screen_keys.h"
#include "platform/sys/cp850.h"

namespace zel::declaration {

namespace {
ScreenHooks& slot() {
  static ScreenHooks h;
  return h;
}
}  // namespace

ScreenHooks& screenHooks() { return slot(); }

void resetScreenHooks() { slot() = ScreenHooks{}; }

bool recompute(Moment m, std::string_view key) {
  const ScreenHooks& h = slot();
  return h.recompute ? h.recompute(m, key) : true;
}

void showHelp(int choice) {
  if (const auto& h = slot().help) {
    // Its box keeps every key to itself, but its choice list and its "not
    // found" alert do not: Tab there would move the screen under them.
    KeySuspension quiet;
    h(choice);
    return;
  }
  screenAlert("A ajuda ainda näo está disponível nesta versäo."_cp, 0);
}

void runCalculator() {
  if (const auto& c = slot().calculator) {
    c();
    return;
  }
  screenAlert("A calculadora ainda näo está disponível nesta versäo."_cp, 0);
}

void drawBanner() {
  if (const auto& b = slot().banner) b();
}

}  // namespace zel::declaration
