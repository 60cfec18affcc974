// What the screens of a declaration command ask of the computation and of
// the status list, installed for as long as the command runs.
#pragma once

#include "declaration/screen_hooks.h"

namespace zel::declaration {

// Installs the recomputation (each moment computed on the working values and
// the work copies, then shown) and the status pick list; the hooks installed
// before come back when it ends.
class SessionHooks {
 public:
  SessionHooks();
  ~SessionHooks();
  SessionHooks(const SessionHooks&) = delete;
  SessionHooks& operator=(const SessionHooks&) = delete;

 private:
  ScreenHooks saved_;
};

// The hooks' work, for tests: recompute and show a moment; the status list.
bool recomputeAndShow(Moment m, std::string_view key);
std::optional<int> pickStatusFromList();

}  // namespace zel::declaration
