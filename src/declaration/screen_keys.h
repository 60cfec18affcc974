// The keys the declaration screens bind as callbacks, and a way to keep
// them from running while a box reads its own keys: a box that waits for a
// key would otherwise leave the screen under it, or open another box over
// itself, when one of them is pressed.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/keys.h"

namespace zel::declaration {

// Tab, Shift+Tab, F1 to F7, Alt I, Alt H and Alt U.
inline constexpr std::array<int, 12> kScreenKeys = {
    key::kTab, key::kShiftTab, key::kF1, key::kF2,   key::kF3,   key::kF4,
    key::kF5,  key::kF6,       key::kF7, key::kAltI, key::kAltH, key::kAltU};

// The screen keys, and F12 and Alt S: a help box or the calculator open
// over a box would otherwise take that box's place.
inline constexpr std::array<int, 14> kSuspendedKeys = {
    key::kTab, key::kShiftTab, key::kF1,   key::kF2,   key::kF3,  key::kF4,  key::kF5,
    key::kF6,  key::kF7,       key::kAltI, key::kAltH, key::kAltU, key::kF12, key::kAltS};

// Takes the callbacks of the suspended keys away for as long as it lives
// and puts them back afterwards.
class KeySuspension {
 public:
  explicit KeySuspension(Console& con = console());
  ~KeySuspension();
  KeySuspension(const KeySuspension&) = delete;
  KeySuspension& operator=(const KeySuspension&) = delete;

 private:
  Console& con_;
  std::vector<std::pair<int, Console::KeyHandler>> saved_;
};

// Runs a bound key's callback as a wait for a key would, keys typed after
// it kept behind it (a list's loop reads keys raw).
void runBoundKey(Console& con, int key);

// AVISOSN with the screen keys kept from running.
std::string screenAlert(std::string_view message, int kind);
std::string screenAlert(const std::vector<std::string>& lines, int kind);

}  // namespace zel::declaration
