// What the declaration screens ask of the parts around them: the result
// computation (recompute and show the values of a moment), the status pick
// list, the help texts, the calculator and the banner. Installed by whoever runs the declaration; the
// screens work without them (nothing is recomputed, and the pick list and
// the help say that they are not available).
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace zel::declaration {

// The moments at which the screens ask for values to be recomputed and
// shown on the screen on display.
enum class Moment {
  kPropertyTotals,  // screen 1 of a declaration abroad starts: totals of the properties
  kMonthlyTotals,   // screen 2 starts: lines 01 and 02 below the monthly table
  kResultBox,       // screen 3 starts, line 04 or 09 left, a conversion done: the result box
  kOption,          // before each read of screen 3 and when the option letter is left:
                    // line 06 and the result box (the letter is already S or N)
  kLine10,          // line 10 of box 5 left: line 10 of box 6 and the result box
  kHerdStocks,      // screen 4 starts: the five final stocks
  kHerdField,       // a livestock count left (key "1B" ... "5V1"): the final stocks;
                    // false when the count leaves a negative stock and must be refused
  kDebtTotals,      // screen 6 starts: the debt totals
};

struct ScreenHooks {
  // Recomputes and shows what the moment changes. `key` names the livestock
  // count for kHerdField and is empty otherwise. Only kHerdField may answer
  // false; the screen then tells the user and keeps the cursor in the field.
  std::function<bool(Moment, std::string_view key)> recompute;
  // The status pick list: the code chosen, nullopt when left with Esc.
  std::function<std::optional<int>()> pickStatus;
  // The help of the help bar: 1 general, 2 the screen, 3 the field being
  // read, 4 the function keys; 0 lets the user choose in window 6 first.
  std::function<void(int choice)> help;
  // The calculator (Alt S): its result goes into the field being read.
  std::function<void()> calculator;
  // The banner of the opening screen, drawn again when a declaration closes.
  std::function<void()> banner;
};

ScreenHooks& screenHooks();
// No hooks installed (tests).
void resetScreenHooks();

// Runs the hook of a moment; true when none is installed.
bool recompute(Moment m, std::string_view key = {});

// The help, the calculator and the banner through their hooks; without one
// the user is told that it is not available in this version (the banner is
// then left out).
void showHelp(int choice);
void runCalculator();
void drawBanner();

}  // namespace zel::declaration
