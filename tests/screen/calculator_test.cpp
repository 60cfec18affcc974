#include "screen/calculator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/ui/form_reader.h"
#include "screen/console.h"
#include "screen/messages.h"

namespace zel {
namespace {

// Keys as typed: characters stand for themselves; '\r' is Enter, '\n'
// Ctrl+Enter, '\b' Backspace, '\x1b' Esc.
int keyOf(char c) {
  switch (c) {
    case '\r': return key::kEnter;
    case '\n': return key::kCtrlEnter;
    case '\b': return key::kBackspace;
    case '\x1b': return key::kEsc;
    default: return static_cast<unsigned char>(c);
  }
}

struct Typed {
  double shown = 0;
  double result = 0;
  bool accepted = false;
  bool finished = false;
  bool error = false;
  int refused = 0;
  const char* mask = nullptr;
  bool memoryMark = false;
};

Typed type(const std::string& keys, CalcMemory& memory) {
  CalculatorEngine e(memory);
  Typed r;
  for (char c : keys)
    if (e.pressKey(keyOf(c)) == CalculatorEngine::KeyOutcome::kRefused) ++r.refused;
  r.shown = e.shown();
  r.result = e.result();
  r.accepted = e.accepted();
  r.finished = e.finished();
  r.error = e.error();
  r.mask = e.mask();
  r.memoryMark = e.memoryMarked();
  return r;
}

TEST(CalculatorEngine, KeySequences) {
  struct Case {
    const char* keys;
    double shown;
    int refused;
    const char* mask;
  };
  const Case cases[] = {
      {"12+3=", 15, 0, kCalcWholeMask},
      {"12+3*2=", 30, 0, kCalcWholeMask},  // left to right as typed
      {"12+3", 3, 0, kCalcWholeMask},      // the entry is on display
      {"12+3*", 15, 0, kCalcWholeMask},    // an operator shows the running result
      {"10-4-3=", 3, 0, kCalcWholeMask},
      {"7/2=", 3.5, 0, kCalcDecimalMask},  // a division shows decimals
      {"1.5*2=", 3, 0, kCalcDecimalMask},
      {"2,25+1=", 3.25, 0, kCalcDecimalMask},
      {"12345678901", 1234567890, 1, kCalcWholeMask},  // the 11th digit is refused
      {"1.23456", 1.2345, 1, kCalcDecimalMask},         // the 5th decimal too
      {"1..5", 1.5, 1, kCalcDecimalMask},               // a second point beeps
      {"005", 5, 0, kCalcWholeMask},
      {"12I", -12, 0, kCalcWholeMask},
      {"12II", 12, 0, kCalcWholeMask},
      {"5+12\b", 0, 0, kCalcWholeMask},  // Backspace clears the whole entry
      {"5+12\b3=", 8, 0, kCalcWholeMask},
      {"1.5\b", 0, 0, kCalcWholeMask},   // and the decimals with it
      {"12+3=*2=", 30, 0, kCalcWholeMask},  // an operator after = goes on from the result
      {"5*+3=", 8, 0, kCalcWholeMask},      // a second operator corrects the first
      {"9+9=C", 0, 0, kCalcWholeMask},
      {"X", 0, 0, kCalcWholeMask},
      {"5q", 5, 1, kCalcWholeMask},  // a key without meaning beeps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CalcMemory memory;
    Typed r = type(c.keys, memory);
    EXPECT_DOUBLE_EQ(r.shown, c.shown);
    EXPECT_EQ(r.refused, c.refused);
    EXPECT_STREQ(r.mask, c.mask);
  }
}

TEST(CalculatorEngine, WaysOutAndTheirResult) {
  struct Case {
    const char* keys;
    bool accepted;
    double result;
  };
  const Case cases[] = {
      {"5\n", true, 5},       // Ctrl+Enter completes the entry as "=" would
      {"5+3\n", true, 8},     // and the pending operation
      {"5+3=\n", true, 8},
      {"5+3\x1b", false, 0},  // Esc: no result
      {"5+3X", false, 0},
      {"7/0=\n", false, 0},   // a division by zero hands nothing
      {"7/0\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CalcMemory memory;
    Typed r = type(c.keys, memory);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.accepted, c.accepted);
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(r.result, c.result);
    }
  }
}

// After a division by zero the error stays until Clear: no digit, operator
// or equals brings a number (1e22 or a multiple of it) back.
TEST(CalculatorEngine, DivisionByZeroStaysUntilCleared) {
  CalcMemory memory;
  Typed r = type("7/0=*2=+1=", memory);
  EXPECT_TRUE(r.error);
  EXPECT_EQ(r.refused, 6);
  r = type("7/0=*2\n", memory);
  EXPECT_FALSE(r.accepted);
  r = type("7/0=C4+1\n", memory);
  EXPECT_FALSE(r.error);
  EXPECT_TRUE(r.accepted);
  EXPECT_DOUBLE_EQ(r.result, 5);
}

TEST(CalculatorEngine, MemoryKeysAndMark) {
  CalcMemory memory;
  Typed r = type("5=M+", memory);  // M+ adds the result
  EXPECT_DOUBLE_EQ(memory.value, 5);
  EXPECT_TRUE(r.memoryMark);
  r = type("3=M+2=M-MR", memory);  // 5 + 3 - 2
  EXPECT_DOUBLE_EQ(memory.value, 6);
  EXPECT_DOUBLE_EQ(r.shown, 6);  // MR puts the memory into the entry
  r = type("MR*2\n", memory);
  EXPECT_DOUBLE_EQ(r.result, 12);
  r = type("mc", memory);
  EXPECT_DOUBLE_EQ(memory.value, 0);
  EXPECT_FALSE(r.memoryMark);
  r = type("4MX5=", memory);  // another key after M does nothing: the entry goes on
  EXPECT_DOUBLE_EQ(r.shown, 45);
  EXPECT_DOUBLE_EQ(memory.value, 0);
}

class CalculatorScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<HeadlessBackend>();
    backend = b.get();
    old_ = setConsole(std::make_unique<Console>(std::move(b)));
    resetScreenState();
    resetMessageState();
    calculatorState() = CalculatorState{};
    console().screen().fill(0, 0, 24, 79, '.', 0x07);
  }
  void TearDown() override {
    resetScreenState();
    calculatorState() = CalculatorState{};
    setConsole(std::move(old_));
  }
  void keys(const std::string& typed) {
    for (char c : typed) backend->push({keyOf(c)});
  }
  std::string row(int r) { return console().screen().rowText(r); }

  HeadlessBackend* backend = nullptr;

 private:
  std::unique_ptr<Console> old_;
};

// The keypad opens where it is asked, shows what is typed with the
// operator beside it, beeps at a key without meaning, and leaves the screen
// as it was.
TEST_F(CalculatorScreen, ShowsTheDisplayAndRestoresTheScreen) {
  std::vector<std::string> display;  // row 12 as each frame showed it
  backend->onPresent = [&](const Screen& s) { display.push_back(s.rowText(12).substr(11, 26)); };
  backend->push({'1', '2', '+', 'q', key::kEsc});
  EXPECT_FALSE(CALCULADORA(9, 11, 11));
  ASSERT_GE(display.size(), 4u);
  EXPECT_EQ(display.back().substr(0, 1), "\xB3");
  EXPECT_NE(display.back().find("12 +"), std::string::npos) << display.back();
  EXPECT_EQ(backend->tones.size(), 1u);
  EXPECT_EQ(row(11).substr(11, 1), ".");  // closed again
  EXPECT_EQ(row(12), std::string(80, '.'));
}

TEST_F(CalculatorScreen, ArrowsMoveTheWindowAndTheCornerIsKept) {
  backend->push({key::kDown, key::kRight, key::kRight, key::kEsc});
  EXPECT_FALSE(CALCULADORA(9, 5, 10));
  EXPECT_EQ(calculatorState().LCAL, 6);
  EXPECT_EQ(calculatorState().CCAL, 12);
  EXPECT_EQ(row(6), std::string(80, '.'));
}

// Alt S in a form: the result goes into a money field, and into a text
// field after its text, through the calculator's mask.
TEST_F(CalculatorScreen, ResultGoesIntoTheFieldBeingRead) {
  Value money(0.0), text(std::string("Nota fiscal   ") + std::string(10, ' '));
  FormReader form;
  form.add(FormField::of(3, 10, "I5_09", money, "@Ez 999,999,999.99"));
  form.add(FormField::of(4, 10, "HIST", text));
  console().bindKey(key::kAltS, [](const ReadContext&) { CHAMA_CALC(); });
  backend->push({key::kAltS});
  keys("1234.5*2\n");
  backend->push({key::kEnter, key::kAltS});
  keys("1500\n");
  backend->push({key::kEnter});
  (void)form.read();
  EXPECT_DOUBLE_EQ(money.number(), 2469);
  EXPECT_EQ(text.text(), "Nota fiscal 1.500" + std::string(7, ' '));  // the field's 24
  EXPECT_EQ(row(3).substr(10, 14), "      2.469,00");
}

TEST_F(CalculatorScreen, NothingIsHandedAfterEscOrInAListCell) {
  Value money(7.0), cell(3.0);
  FormReader form;
  form.add(FormField::of(3, 10, "I4_04", money, "@Ez 999,999,999.99"));
  console().bindKey(key::kAltS, [](const ReadContext&) { CHAMA_CALC(); });
  backend->push({key::kAltS});
  keys("99\x1b");
  backend->push({key::kEnter});
  (void)form.read();
  EXPECT_DOUBLE_EQ(money.number(), 7);

  FormReader cellForm;
  cellForm.add(FormField::of(3, 10, "mGetVar", cell, "@Ez 999,999,999.99"));
  backend->push({key::kAltS});
  keys("99\n");  // no calculator opens: these keys go to the cell
  backend->push({key::kEnter});
  (void)cellForm.read();
  EXPECT_DOUBLE_EQ(cell.number(), 99);
}

}  // namespace
}  // namespace zel
