// Which of the two declarations of a taxpayer is being computed, and the
// dollar rate the activity abroad is converted at.
//
// The computation takes these as a parameter rather than reading the global
// settings: it stays a function of what it is given, and a caller decides
// which rate a value is converted at (a property row keeps the rate of the
// moment it was changed, line 03 uses the rate of the moment it is computed).
#pragma once

#include <string_view>

namespace zel::declaration {

struct Activity {
  bool abroad = false;   // CTIPOATV "X"
  double NVALDOLAR = 0;  // reais per US dollar
};

// "X" is the activity abroad; anything else the activity in Brazil.
Activity activityOf(std::string_view CTIPOATV, double NVALDOLAR);
// The activity and the rate the global settings hold now.
Activity currentActivity();

}  // namespace zel::declaration
