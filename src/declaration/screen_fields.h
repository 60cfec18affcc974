// The fields of the declaration screens as one table: where each stands,
// its mask, when it can be entered, its check and the values recomputed
// once it is left. One reader turns the table into the form of a screen
// over the working values of the open declaration.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "declaration/screen_hooks.h"
#include "platform/sys/value.h"
#include "platform/ui/form_reader.h"

namespace zel::declaration {

enum class FieldWhen {
  kAlways,
  kLossOpen,  // only while the declaration is not the simplified one (OPTA_ANT not "S")
};

enum class FieldCheck {
  kNone,
  kStatus,  // looks the code up; a code without a description opens the status pick list
  kOption,  // a letter other than S or N becomes S
  kHerd,    // a count that leaves a negative stock is refused
};

struct ScreenField {
  int screen = 0;
  int row = 0, col = 0;
  // The working value; also the key of the field's help text.
  std::string name;
  std::string mask;
  bool shownOnly = false;  // written when the screen starts, never entered
  FieldWhen when = FieldWhen::kAlways;
  FieldCheck check = FieldCheck::kNone;
  std::optional<Moment> moment;  // recomputed once the field is left
};

// Every field, screen by screen in reading order.
const std::vector<ScreenField>& screenFields();
std::vector<ScreenField> fieldsOf(int screen);

// A working value of the open declaration by field name (CPF, NOMECONTR,
// ESTATUS, I4_04, I5_09, I5_10, OPTA, I7_1B ... I7_5V2); an unknown name
// reads as "" and is not written.
Value workingValue(std::string_view name);
void setWorkingValue(std::string_view name, const Value& v);

// Writes the shown-only fields of a screen.
void showScreenValues(int screen);
// Reads the form of a screen (the fields that are entered), once.
ReadResult readScreenForm(int screen);

// What leaving a field does: its check, then the recomputation of its
// moment. False keeps the cursor in the field.
bool leaveField(const ScreenField& f);

// The status description of ESTATUS on screen 1 (13 blanks when the code
// has none).
void showStatus();
// The check of a typed status code: a code without a description opens the
// pick list and takes the code chosen there; always accepted.
bool checkStatus();
// A letter other than S or N (either case) becomes S.
void normaliseOption();

// A stock count: negative ones are refused with "Atençäo !!! Estoque Final
// negativo".
bool ERRO(double stock);

}  // namespace zel::declaration
