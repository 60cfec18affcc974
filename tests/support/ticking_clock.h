// A clock for work that reads no key: every reading of the monotonic time
// moves it on by a fixed step, so a loop that looks at the clock sees time
// pass as it would on a busy machine, the same in every run.
#pragma once

#include "platform/sys/clock.h"

namespace zel::test_support {

class TickingClock : public Clock {
 public:
  explicit TickingClock(long long stepMs) : step_(stepMs) {}
  CivilTime now() const override { return {}; }
  long long monotonicMs() const override { return ms_ += step_; }

 protected:
  void pause(int ms) override { ms_ += ms; }

 private:
  long long step_;
  mutable long long ms_ = 0;
};

}  // namespace zel::test_support
