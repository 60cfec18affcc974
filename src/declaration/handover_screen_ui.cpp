#include "declaration/handover.h"

#include <algorithm>

#include "platform/console/console.h"
#include "screen/messages.h"

namespace zel::declaration {

namespace {

// Where the CPF box shows the DO2009 directory.
constexpr int kTargetRow = 21;
constexpr int kTargetCol = 22;

class ScreenHandoverUi : public HandoverUi {
 public:
  bool ask(const std::vector<std::string>& lines) override { return AVISOSN(lines, 2) == "S"; }
  void showTarget(std::string_view text) override {
    // Padded over the longest text shown there before.
    std::string shown(text);
    shown.resize(std::max(shown.size(), kNotTransferred.size()), ' ');
    console().sayKeepAttr(kTargetRow, kTargetCol, shown);
  }
};

}  // namespace

HandoverUi& screenHandoverUi() {
  static ScreenHandoverUi ui;
  return ui;
}

}  // namespace zel::declaration
