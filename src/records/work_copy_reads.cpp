#include "records/work_copy_reads.h"

#include "data/areas.h"
#include "declaration/declaration_state.h"
#include "declaration/recompute_moments.h"

namespace zel::records {

namespace {

// Runs `each` on every live record in stored order and goes back.
template <class Each>
void forEachLive(db::Table& t, Each each) {
  const bool atEnd = t.eof();
  const uint32_t here = t.recno();
  const uint32_t n = t.recordCount();
  for (uint32_t r = 1; r <= n; ++r) {
    if (!t.goTo(r).ok() || t.deleted()) continue;
    each(t);
  }
  if (atEnd) {
    (void)t.goBottom();
    (void)t.skip(1);
  } else {
    (void)t.goTo(here);
  }
}

}  // namespace

declaration::PropertyRow propertyRow(const db::Table& t) {
  declaration::PropertyRow p;
  p.I2_04 = t.number("I2_04");
  p.RECEXT = t.number("RECEXT");
  p.DESEXT = t.number("DESEXT");
  p.VALUSE = t.number("VALUSE");
  p.RESUS = t.number("RESUS");
  p.OPC20US = t.number("OPC20US");
  p.OPC20RS = t.number("OPC20RS");
  return p;
}

std::vector<declaration::PropertyRow> propertyRows(db::Table& t) {
  std::vector<declaration::PropertyRow> rows;
  forEachLive(t, [&rows](db::Table& r) { rows.push_back(propertyRow(r)); });
  return rows;
}

std::vector<declaration::CashBookRow> cashBookRows(db::Table& t) {
  std::vector<declaration::CashBookRow> rows;
  forEachLive(t, [&rows](db::Table& r) {
    declaration::CashBookRow c;
    auto d = r.get("DT_LC");
    if (d.ok()) c.DT_LC = d->date();
    c.VALOR = r.number("VALOR");
    c.NROIMO = static_cast<int>(r.number("NROIMO"));
    c.TIPOCR = r.text("TIPOCR");
    rows.push_back(c);
  });
  return rows;
}

std::vector<uint32_t> liveRecords(db::Table& t) {
  std::vector<uint32_t> recs;
  forEachLive(t, [&recs](db::Table& r) { recs.push_back(r.recno()); });
  return recs;
}

void sumCashBook() {
  db::Table* props = data::areaTable("12");
  db::Table* cash = data::areaTable("15");
  if (!cash) return;
  const auto p = props ? propertyRows(*props) : std::vector<declaration::PropertyRow>{};
  declaration::onCashBookEntryChanged(declaration::declarationState(), p, cashBookRows(*cash));
}

}  // namespace zel::records
