// The arithmetic of the pop-up calculator, apart from its window: keys go
// in, the display and the running result come out, so that the sequences a
// user types can be checked without a screen.
//
// Operations apply left to right as typed (12 + 3 * 2 = gives 30). An entry
// holds at most 10 integer digits and 4 decimals. A division by zero, or a
// result too large to be a value (1e22 and beyond), puts the calculator in
// its error state: it then refuses everything but Clear and the ways out
// until cleared, and hands no result.
#pragma once

#include <string>
#include <string_view>

namespace zel {

// What a key asks of the calculator.
enum class CalcCommand {
  kDigit,      // with the digit
  kOperator,   // with '+', '-', '*', '/'
  kEquals,     // "=" or Enter
  kPoint,      // "." or ","
  kSign,       // I: change the sign of the entry
  kClear,      // C
  kBackspace,  // the whole entry back to 0
  kMemory,     // M: the next key is a memory command
  kLeave,      // X or Esc: no result
  kAccept,     // Ctrl+Enter: the result
};

// Masks of the display and of the result handed to the caller.
inline constexpr const char* kCalcWholeMask = "@Ez 99,999,999,999";
inline constexpr const char* kCalcDecimalMask = "@Ez 99,999,999,999.9999";

// Where the memory lives: the callers keep it from one run to the next.
struct CalcMemory {
  double value = 0;
};

class CalculatorEngine {
 public:
  explicit CalculatorEngine(CalcMemory& memory) : memory_(memory) {}

  // Applies one command; `arg` is the digit character or the operator.
  // False when the key is refused (the caller beeps).
  bool apply(CalcCommand c, char arg = 0);

  // What a key does: taken, refused (the caller beeps), or not the
  // calculator's (the arrows and the keys that move nothing, for the window).
  enum class KeyOutcome { kTaken, kRefused, kNotMine };
  KeyOutcome pressKey(int key);
  // After M, the key that says what to do with the memory: "+" adds the
  // result, "-" subtracts it, "R" puts the memory into the entry, "C"
  // empties it; any other key does nothing.
  bool awaitingMemory() const { return awaitingMemory_; }

  // True once Leave or Accept ended the run.
  bool finished() const { return finished_; }
  // Accept ended the run with a valid result.
  bool accepted() const { return accepted_; }
  bool error() const { return error_; }

  double result() const { return result_; }
  // The value on display: the entry while one is typed, else the result.
  double shown() const;
  // The operator place of the display: the last command (' ' for none,
  // '=' for equals, 'C' after Clear, 'M' while a memory command is awaited).
  char operatorShown() const { return shownOp_; }
  bool memoryMarked() const { return memory_.value != 0; }
  // The display mask: four decimals once a point was typed or a division made.
  const char* mask() const { return decimals_ ? kCalcDecimalMask : kCalcWholeMask; }
  const std::string& entry() const { return entry_; }

 private:
  void startEntry();
  void operate();  // result := result (pending op) entry
  bool takeDigit(char d);
  void setEntry(double v);
  void overflow();

  CalcMemory& memory_;
  double result_ = 0;
  std::string entry_ = "0";
  bool typing_ = false;      // an entry was started since the last operator or equals
  bool point_ = false;
  bool decimals_ = false;
  char pending_ = 0;         // operator waiting for its second number
  bool afterEquals_ = false;
  bool awaitingMemory_ = false;
  char shownOp_ = ' ';
  bool error_ = false;
  bool finished_ = false;
  bool accepted_ = false;
};

}  // namespace zel
