// Adding a list's records and storing a cell's value, the one way every
// value reaches a table from a list (typing, the clipboard, a catalogue).
#include <cmath>

#include "data/rotirur.h"
#include "declaration/declaration_state.h"
#include "declaration/properties_abroad.h"
#include "declaration/screen_hooks.h"
#include "declaration/work_copies.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "records/editrur.h"
#include "records/list_editor.h"
#include "records/work_copy_reads.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::records {

namespace {

const db::FieldDef* fieldDef(const db::Table& t, const std::string& name) {
  const int i = t.fieldIndex(name);
  return i < 0 ? nullptr : &t.fields()[static_cast<size_t>(i)];
}

void unlock(db::Table& t) {
  if (!t.exclusive()) (void)t.unlockRecord(t.recno());
}

}  // namespace

bool fitsField(const db::FieldDef& f, const Value& value) {
  switch (f.type) {
    case 'N': {
      if (!value.isNumber()) return false;
      // Digits before the point: the width less the point and decimals, less
      // the sign of a negative number.
      const int intDigits = f.width - (f.decimals > 0 ? f.decimals + 1 : 0);
      const double limit = std::pow(10.0, value.number() < 0 ? intDigits - 1 : intDigits);
      return std::fabs(value.number()) < limit;
    }
    case 'C':
      return value.isText() && static_cast<int>(rtrim(value.text()).size()) <= f.width;
    case 'D':
      return value.isDate();
    case 'L':
      return value.isLogical();
    default:
      return value.isText();
  }
}

bool ListEditor::addRecord() {
  data::selectArea(mode_.area);
  if (!data::ADD_REC(5.0)) return false;
  db::Table& t = table_;
  shell::ShellState& st = shell::shellState();
  // The owner fields go first, before anything else touches the record.
  if (mode_.allows(kDeclarationRow)) {
    (void)t.put("CPF", Value(declaration::declarationState().CPF));
    (void)t.put("ATV_EXTER", Value(st.CTIPOATV));
  }
  if (mode_.allows(kLineNumbers) && t.number(mode_.lineField) == 0)
    (void)t.put(mode_.lineField, Value(static_cast<double>(t.recno()) * 10));
  if (mode_.allows(kTypeOfEntry)) (void)t.put("TIPOCR", Value(listState().TIPOCR));
  unlock(t);
  return true;
}

bool ListEditor::store(int col, const Value& value, bool newRecord) {
  const ListColumn& c = column(col);
  const db::FieldDef* f = fieldDef(table_, c.field);
  if (!f || c.check == Check::kComputed) return false;
  if (!fitsField(*f, value)) {
    MENS(11, "Valor näo cabe no campo. Dado näo será gravado."_cp);
    return false;
  }
  if (onBlankRow() || newRecord) {
    if (!addRecord()) return false;
  }
  data::selectArea(mode_.area);
  // A cash-book entry waits a second for its lock; other cells do not wait.
  if (!data::REC_LOCK(mode_.mode == 5 ? 1.0 : 0.0)) return false;
  const bool written = writeValue(col, value);
  unlock(table_);
  if (written) afterWrite(c);
  return written;
}

bool ListEditor::writeValue(int col, const Value& value) {
  const ListColumn& c = column(col);
  if (c.check == Check::kPropertyValue) {
    // The row's results follow from its three values; a result that would
    // not fit its field leaves the row as it was.
    declaration::PropertyRow row = declaration::propertyRowOf(table_);
    const auto outcome = declaration::CALUCRO(row, value.number(), col,
                                              shell::shellState().NVALDOLAR);
    if (outcome != declaration::PropertyChange::kRecomputed) {
      data::tellNotStored();
      return false;
    }
    const std::pair<const char*, double> fields[] = {
        {"RECEXT", row.RECEXT},   {"DESEXT", row.DESEXT},   {"VALUSE", row.VALUSE},
        {"RESUS", row.RESUS},     {"OPC20US", row.OPC20US}, {"OPC20RS", row.OPC20RS}};
    for (const auto& [name, v] : fields)
      if (!table_.put(name, Value(v)).ok()) return false;
    return true;
  }
  if (!table_.put(c.field, value).ok()) {
    data::tellNotStored();
    return false;
  }
  return true;
}

void ListEditor::afterWrite(const ListColumn& c) {
  switch (c.check) {
    case Check::kPropertyValue:
      (void)declaration::recompute(declaration::Moment::kPropertyTotals);
      break;
    case Check::kDebtValue:
      (void)declaration::recompute(declaration::Moment::kDebtTotals);
      break;
    case Check::kCashBook:
    case Check::kPropertyNumber:
      sumCashBook();
      break;
    default:
      break;
  }
}

}  // namespace zel::records
