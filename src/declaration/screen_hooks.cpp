#include "declaration/screen_hooks.h"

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

}  // namespace zel::declaration
