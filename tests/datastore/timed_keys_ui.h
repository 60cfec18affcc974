// A recording data UI whose keys arrive at given times of the program
// clock, for waits that must tell a key typed early from one typed late.
#pragma once

#include <deque>
#include <utility>

#include "data/data_ui.h"
#include "platform/sys/clock.h"

namespace zel::data {

class TimedKeysUi : public RecordingDataUi {
 public:
  std::deque<std::pair<long long, int>> timed;  // (due ms, key), in time order
  int peekKey() override {
    return !timed.empty() && clock().monotonicMs() >= timed.front().first ? timed.front().second
                                                                           : 0;
  }
  void dropKey() override {
    if (peekKey() != 0) timed.pop_front();
  }
};

}  // namespace zel::data
