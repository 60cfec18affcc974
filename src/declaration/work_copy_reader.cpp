/*
 * Reads the property rows of area "12" and the debt rows of area "14" into plain values. The
 * template rowsOf walks the area and calls a per-row filler for each live record. It walks with
 * goTop/skip, so rows come in the area's active order, and it puts the cursor back afterwards.
 */
#include "declaration/work_copy_reader.h"

#include <string_view>

#include "data/areas.h"
#include "platform/db/table.h"

namespace zel::declaration {

namespace {

template <class Row, class Fill>
std::vector<Row> rowsOf(std::string_view area, Fill fill) {
  std::vector<Row> rows;
  db::Table* t = data::areaTable(area);
  if (!t) return rows;
  const uint32_t at = t->recno();
  const bool wasEof = t->eof();
  // The walk follows the active index through goTop and skip. A failing skip ends it quietly with
  // the rows gathered so far.
  for (Status s = t->goTop(); s.ok() && !t->eof(); s = t->skip(1)) {
    if (t->deleted()) continue;
    Row r;
    fill(*t, r);
    rows.push_back(r);
  }
  // A cursor that was past the end, or on record 0, is returned to the blank row after the last
  // record. Otherwise it goes back to the record it was on.
  if (wasEof || at == 0) (void)t->goBottom(), (void)t->skip(1);
  else (void)t->goTo(at);
  return rows;
}

}  // namespace

std::vector<PropertyRow> propertiesOfWorkCopy() {
  return rowsOf<PropertyRow>("12", [](db::Table& t, PropertyRow& r) {
    r.I2_04 = t.number("I2_04");
    r.RECEXT = t.number("RECEXT");
    r.DESEXT = t.number("DESEXT");
    r.VALUSE = t.number("VALUSE");
    r.RESUS = t.number("RESUS");
    r.OPC20US = t.number("OPC20US");
    r.OPC20RS = t.number("OPC20RS");
  });
}

std::vector<DebtRow> debtsOfWorkCopy() {
  return rowsOf<DebtRow>("14", [](db::Table& t, DebtRow& r) {
    r.I9_2 = t.number("I9_2");
    r.I9_3 = t.number("I9_3");
    r.I9_4 = t.number("I9_4");
  });
}

}  // namespace zel::declaration
