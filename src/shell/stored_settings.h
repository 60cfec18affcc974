// The settings kept in tables: the terminal's CONFIG row and DEFINE's one
// row. A store says whether it wrote, so that a setting only takes a value
// that is stored; a read takes what is stored now, which another terminal
// may have changed.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "shell/shell_state.h"

namespace zel::shell {

// The print choices and their CONFIG fields.
struct PrintChoiceField {
  std::string_view field;
  int ShellState::*member;
};
const std::array<PrintChoiceField, 5>& printChoiceFields();
// The print choices as field values to store.
std::vector<data::FieldValue> printChoiceValues(const ShellState& st);

// Writes the values into the terminal's CONFIG row (appended when missing)
// under its record lock; true when they were written. Otherwise the user
// has been told why (the lock's message, an alert).
bool storeTerminalRow(const std::vector<data::FieldValue>& values);
// The print choices from the terminal's row, when CONFIG is open in its
// area and holds the row, brought into the ranges of their lists.
void readPrintChoices(ShellState& st);

// Writes the values into DEFINE's row under its record lock; true when
// they were written, otherwise the user has been told.
bool storeDefine(const std::vector<data::FieldValue>& values);
// DEFINE's row into COMO_SAL, TEMP_SAL, TEMP_DES, NVALDOLAR and CVALDOLAR,
// when DEFINE is open in its area; false (settings kept) otherwise.
bool readDefine(ShellState& st);

}  // namespace zel::shell
