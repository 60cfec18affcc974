/*
 * Builds an Activity from the activity code and dollar rate, either given or taken from the shell
 * settings.
 */
#include "declaration/activity.h"

#include "shell/shell_state.h"

namespace zel::declaration {

Activity activityOf(std::string_view CTIPOATV, double NVALDOLAR) {
  return Activity{CTIPOATV == "X", NVALDOLAR};
}

Activity currentActivity() {
  const auto& s = shell::shellState();
  return activityOf(s.CTIPOATV, s.NVALDOLAR);
}

}  // namespace zel::declaration
