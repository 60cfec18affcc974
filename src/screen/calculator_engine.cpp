/*
 * Turns key codes into calculator commands and carries them out on three pieces of state: a
 * running result, an entry string being typed, and a pending operator. pressKey maps a key to a
 * CalcCommand and calls apply, except for the key after M, which it partly handles itself. apply
 * deals with the ways out and Clear first, then refuses all else while the error flag is set.
 * Otherwise it edits the entry text or calls operate to fold the entry into the result. Digits
 * stay as text so the digit limits can be checked on each keystroke; strtod reads them back only
 * when a value is needed.
 */
#include "screen/calculator_engine.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/console/keys.h"

namespace zel {

namespace {

// Limits per entry: takeDigit refuses an 11th integer digit or a 5th decimal.
constexpr int kMaxIntegerDigits = 10;
constexpr int kMaxDecimals = 4;
// Division by zero used to hand this marker over as a result; anything this
// large is treated as the error it stands for.
constexpr double kErrorMarker = 1e22;

// Counts only digits before the point and skips a leading '-', so "-123.45" gives 3.
int integerDigits(const std::string& entry) {
  int n = 0;
  for (char c : entry) {
    if (c == '.') break;
    if (c >= '0' && c <= '9') ++n;
  }
  return n;
}

// Every character after the dot counts, so "1.25" gives 2; no dot gives 0.
int decimalDigits(const std::string& entry) {
  const auto dot = entry.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(entry.size() - dot - 1);
}

}  // namespace

double CalculatorEngine::shown() const {
  if (error_) return kErrorMarker;
  return typing_ ? std::strtod(entry_.c_str(), nullptr) : result_;
}

void CalculatorEngine::startEntry() {
  entry_ = "0";
  point_ = false;
  typing_ = true;
}

// Formats with four decimals, then strips trailing zeros and a bare point: 2.5 gives "2.5000" then
// "2.5", and 3 gives "3.0000", then "3.", then "3". A small negative that rounds to "-0" becomes
// "0". A point left in the entry switches the mask to decimals.
void CalculatorEngine::setEntry(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  entry_ = s;
  point_ = s.find('.') != std::string::npos;
  if (point_) decimals_ = true;
  typing_ = true;
}

// Drops the pending operator and the entry so nothing is left to complete; only Clear resets
// error_.
void CalculatorEngine::overflow() {
  error_ = true;
  pending_ = 0;
  typing_ = false;
}

bool CalculatorEngine::takeDigit(char d) {
  if (!typing_) startEntry();
  if (point_) {
    if (decimalDigits(entry_) >= kMaxDecimals) return false;
    entry_ += d;
    return true;
  }
  // A lone zero is replaced, not extended: "0" then 7 gives "7", and "-0" then 5 gives "-5".
  if (entry_ == "0" || entry_ == "-0") {
    entry_.back() = d;
    return true;
  }
  if (integerDigits(entry_) >= kMaxIntegerDigits) return false;
  entry_ += d;
  return true;
}

void CalculatorEngine::operate() {
  // Without a started entry the operand is 0; with no pending operator the default case just takes
  // the operand as the result.
  const double n = typing_ ? std::strtod(entry_.c_str(), nullptr) : 0.0;
  switch (pending_) {
    case '+': result_ += n; break;
    case '-': result_ -= n; break;
    case '*': result_ *= n; break;
    case '/':
      // Division switches the display to four decimals even when it comes out exact.
      decimals_ = true;
      if (n == 0) {
        overflow();
        return;
      }
      result_ /= n;
      break;
    default: result_ = n; break;
  }
  // Infinite or NaN results, and any whose size is 1e22 or more, enter the error state.
  if (!std::isfinite(result_) || std::fabs(result_) >= kErrorMarker) overflow();
}

bool CalculatorEngine::apply(CalcCommand c, char arg) {
  if (finished_) return false;
  // The command after M is used up here: + and - change the memory by the result, not the entry;
  // Clear zeroes it; any other command does nothing but still counts as taken.
  if (awaitingMemory_) {
    awaitingMemory_ = false;
    shownOp_ = ' ';
    if (c == CalcCommand::kOperator && arg == '+') memory_.value += result_;
    if (c == CalcCommand::kOperator && arg == '-') memory_.value -= result_;
    if (c == CalcCommand::kClear) memory_.value = 0;
    return true;
  }
  switch (c) {
    case CalcCommand::kLeave:
      finished_ = true;
      return true;
    case CalcCommand::kAccept:
      // What is pending is completed first, as "=" would.
      if (!error_ && (pending_ || typing_)) apply(CalcCommand::kEquals);
      finished_ = true;
      // "5 / 0" then Ctrl+Enter: the pending division runs through kEquals, overflow sets error_,
      // and the run ends with accepted_ false.
      accepted_ = !error_;
      return true;
    case CalcCommand::kClear:
      result_ = 0;
      entry_ = "0";
      point_ = decimals_ = typing_ = afterEquals_ = error_ = false;
      pending_ = 0;
      shownOp_ = 'C';
      return true;
    default: break;
  }
  // Until cleared, the error stays on display.
  if (error_) return false;
  switch (c) {
    case CalcCommand::kDigit:
      shownOp_ = ' ';
      return takeDigit(arg);
    case CalcCommand::kPoint:
      if (!typing_) startEntry();
      if (point_) return false;
      entry_ += '.';
      point_ = decimals_ = true;
      shownOp_ = ' ';
      return true;
    case CalcCommand::kSign:
      if (!typing_) startEntry();
      // The sign is toggled on the text, so "0" becomes "-0" and keeps the minus until a digit
      // replaces the zero.
      if (entry_[0] == '-') {
        entry_.erase(0, 1);
      } else {
        entry_.insert(0, "-");
      }
      shownOp_ = ' ';
      return true;
    case CalcCommand::kBackspace:
      // Clears the whole entry, not one character, and returns the mask to whole numbers even
      // after a division.
      startEntry();
      decimals_ = false;
      shownOp_ = ' ';
      return true;
    case CalcCommand::kMemory:
      awaitingMemory_ = true;
      shownOp_ = 'M';
      return true;
    case CalcCommand::kOperator:
      // A second operator in a row corrects the first; an operator right
      // after "=" goes on from the result on display.
      if (pending_ && typing_) operate();
      else if (!pending_ && typing_) result_ = std::strtod(entry_.c_str(), nullptr);
      // When the completed operation overflowed, the new operator is not recorded.
      if (error_) return true;
      pending_ = arg;
      typing_ = afterEquals_ = false;
      shownOp_ = arg;
      return true;
    case CalcCommand::kEquals:
      if (pending_) operate();
      else if (typing_) result_ = std::strtod(entry_.c_str(), nullptr);
      pending_ = 0;
      typing_ = false;
      afterEquals_ = true;
      if (!error_) shownOp_ = '=';
      return true;
    default: return false;
  }
}

CalculatorEngine::KeyOutcome CalculatorEngine::pressKey(int k) {
  using key::kBackspace, key::kCtrlEnter, key::kEnter, key::kEsc;
  auto taken = [](bool ok) { return ok ? KeyOutcome::kTaken : KeyOutcome::kRefused; };
  // The memory key is checked here because R has no command of its own: it writes the memory into
  // the entry through setEntry, and it is refused while an error stands.
  if (awaitingMemory_) {
    const char c = k > 0 && k < 256 ? static_cast<char>(std::toupper(k)) : 0;
    if (c == 'R') {
      awaitingMemory_ = false;
      shownOp_ = ' ';
      if (error_) return KeyOutcome::kRefused;
      setEntry(memory_.value);
      return KeyOutcome::kTaken;
    }
    if (c == '+' || c == '-') return taken(apply(CalcCommand::kOperator, c));
    if (c == 'C') return taken(apply(CalcCommand::kClear));
    // Any other key ends the wait and is dropped; it counts as taken, so the caller does not beep.
    awaitingMemory_ = false;
    shownOp_ = ' ';
    return KeyOutcome::kTaken;
  }
  switch (k) {
    case kEnter: return taken(apply(CalcCommand::kEquals));
    case kEsc: return taken(apply(CalcCommand::kLeave));
    case kCtrlEnter: return taken(apply(CalcCommand::kAccept));
    case kBackspace: return taken(apply(CalcCommand::kBackspace));
    // Movement keys are left to the window, which moves the calculator with them.
    case key::kUp: case key::kDown: case key::kLeft: case key::kRight:
    case key::kHome: case key::kEnd: case key::kCtrlLeft: case key::kCtrlRight:
      return KeyOutcome::kNotMine;
    default: break;
  }
  // Codes outside 1 to 255 are refused before toupper, which only accepts values in the unsigned
  // char range.
  if (k <= 0 || k >= 256) return KeyOutcome::kRefused;
  const char c = static_cast<char>(std::toupper(k));
  if (c >= '0' && c <= '9') return taken(apply(CalcCommand::kDigit, c));
  switch (c) {
    case '+': case '-': case '*': case '/': return taken(apply(CalcCommand::kOperator, c));
    case '=': return taken(apply(CalcCommand::kEquals));
    case '.': case ',': return taken(apply(CalcCommand::kPoint));
    case 'I': return taken(apply(CalcCommand::kSign));
    case 'C': return taken(apply(CalcCommand::kClear));
    case 'X': return taken(apply(CalcCommand::kLeave));
    case 'M': return taken(apply(CalcCommand::kMemory));
    default: return KeyOutcome::kRefused;
  }
}

}  // namespace zel
