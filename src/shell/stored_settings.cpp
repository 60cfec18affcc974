/*
 * Moves settings between ShellState and two tables: the print choices go to and come from the
 * terminal's row in area 42, and the output and dollar settings come from the one row in area 43.
 * Each store checks that its area opened, finds and locks the row, then writes through putLocked,
 * which releases the locks and alerts the user on failure. printChoiceFields pairs each CONFIG
 * field name with a ShellState member pointer, so storing and reading walk the same five entries
 * in the same order.
 */
#include "shell/stored_settings.h"

#include "data/areas.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "shell/comum.h"
#include "shell/print_selection.h"

namespace zel::shell {

namespace {

// Writes into the current record, locked by the caller, and lets go of the
// lock.
bool putLocked(db::Table& t, const std::vector<data::FieldValue>& values) {
  // The locks are released whatever putFields returned, so a failed write leaves no record locked
  // behind it.
  Status s = putFields(t, values);
  (void)t.unlockAll();
  if (s.ok()) return true;
  data::dataState().out().alert(s.toString());
  return false;
}

}  // namespace

const std::array<PrintChoiceField, 5>& printChoiceFields() {
  static const std::array<PrintChoiceField, 5> fields = {{
      {"AQUEIMP", &ShellState::AQUEIMP},
      {"AQUEMOD", &ShellState::AQUEMOD},
      {"AQUEPAG", &ShellState::AQUEPAG},
      {"AQUECON", &ShellState::AQUECON},
      {"ATVQUAL", &ShellState::ATVQUAL},
  }};
  return fields;
}

std::vector<data::FieldValue> printChoiceValues(const ShellState& st) {
  std::vector<data::FieldValue> values;
  for (const PrintChoiceField& f : printChoiceFields()) values.emplace_back(f.field, Value(st.*f.member));
  return values;
}

bool storeTerminalRow(const std::vector<data::FieldValue>& values) {
  if (!data::ABERTURA(42)) return false;
  db::Table* t = data::areaTable("42");
  if (!t) {
    data::tellNotStored();
    return false;
  }
  if (!lockTerminalRow("42")) return false;
  return putLocked(*t, values);
}

void readPrintChoices(ShellState& st) {
  if (!seekTerminalRow("42")) return;
  const db::Table& t = *data::areaTable("42");
  for (const PrintChoiceField& f : printChoiceFields())
    st.*f.member = static_cast<int>(t.number(f.field));
  normalisePrintChoices(st);
}

bool storeDefine(const std::vector<data::FieldValue>& values) {
  if (!data::ABERTURA(43)) return false;
  data::selectArea("43");
  db::Table* t = data::currentTable();
  // goTop then eof catches an empty table: with no row there is nothing to write into, so the user
  // is told the value was not stored.
  if (!t || !t->goTop().ok() || t->eof()) {
    data::tellNotStored();
    return false;
  }
  if (!data::REC_LOCK(5)) return false;
  return putLocked(*t, values);
}

bool readDefine(ShellState& st) {
  db::Table* t = data::areaTable("43");
  if (!t || !t->goTop().ok() || t->eof()) return false;
  st.COMO_SAL = static_cast<int>(t->number("COMO_SAL"));
  st.TEMP_SAL = static_cast<int>(t->number("TEMP_SAL"));
  st.TEMP_DES = static_cast<int>(t->number("TEMP_DES"));
  st.NVALDOLAR = t->number("VAL_DOLAR");
  // The text form is rebuilt from the number just read, so NVALDOLAR and CVALDOLAR agree after
  // every successful read.
  st.CVALDOLAR = strNumber(st.NVALDOLAR, 6, 4);
  return true;
}

}  // namespace zel::shell
