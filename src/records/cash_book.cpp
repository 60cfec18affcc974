/*
 * Keeps the cash book's scratch order and the subtotal's start mark for the cash-book list, and
 * renumbers entries after a property is deleted. startCashBook detaches the scratch index and
 * marks the first stored record. orderCashBook rebuilds that index on a column key and makes it
 * the order in force. endCashBook detaches the index and deletes its file. Place saves the table's
 * position around each order change or scan. The entry helpers visit area 15 in stored order,
 * ignoring filter and order.
 */
#include "records/cash_book.h"

#include "data/areas.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "screen/messages.h"

namespace zel::records {

namespace {

// subtotalTo starts counting only at a record that matches both the number and the description, so
// a marked record whose description changed is no longer found.
struct Mark {
  uint32_t recno = 0;
  std::string DESCR;
};

// One mark, shared by every cash-book list for the session; startCashBook resets it.
Mark& startMark() {
  static Mark m;
  return m;
}

std::string scratchPath() { return data::dataState().host(cashBookOrderFile()); }

// Every index but the scratch order attached again, in stored order.
void dropScratchOrder(db::Table& t) {
  const std::string scratch = scratchPath();
  std::vector<std::string> own;
  for (int i = 1; i <= t.indexCount(); ++i)
    if (t.indexPath(i) != scratch) own.push_back(t.indexPath(i));
  // Indexes are reattached only when the scratch file was attached. With [own, scratch], one path
  // is kept against a count of 2, so own is reattached.
  if (static_cast<int>(own.size()) != t.indexCount()) {
    t.clearIndexes();
    for (const std::string& p : own) (void)t.attachIndex(p);
  }
  (void)t.setOrder(0);
}

// Keeps the table's place (a record, or past the last one) across a change
// of order.
class Place {
 public:
  explicit Place(db::Table& t) : t_(t), atEnd_(t.eof()), recno_(t.recno()) {}
  void restore() {
    // A saved record number of 0 that is not past the end lands on the last record.
    if (atEnd_ || recno_ == 0) {
      (void)t_.goBottom();
      if (atEnd_) (void)t_.skip(1);
    } else {
      (void)t_.goTo(recno_);
    }
  }

 private:
  db::Table& t_;
  bool atEnd_;
  uint32_t recno_;
};

}  // namespace

std::string cashBookOrderFile() {
  const data::DataState& st = data::dataState();
  // With NUSU "03", the name is LOCTRAB + "CXORD03.NTX".
  return st.LOCTRAB + "CXORD" + st.NUSU + ".NTX";
}

void startCashBook(db::Table& t) {
  t.clearFilter();
  dropScratchOrder(t);
  (void)t.goTop();
  // On an empty table the mark has record number 0, so no subtotal is found until Alt 2 sets one.
  startMark() = t.eof() ? Mark{} : Mark{t.recno(), t.text("DESCR")};
}

void endCashBook(db::Table& t) {
  // The place is taken before the order changes, and the file is removed only once it is detached.
  Place here(t);
  dropScratchOrder(t);
  here.restore();
  if (t.env().exists(scratchPath())) (void)t.env().remove(scratchPath());
}

std::string cashBookColumnKey(int col) {
  switch (col) {
    case 1: return "DTOS(DT_LC)";
    case 2: return "UPPER(DESCR)";
    case 3: return "STR(VALOR,14,2)";
    case 4: return "STR(NROIMO,2)";
    default: return "";
  }
}

std::string cashBookOrderKey(const db::Table& t) {
  // Only an order on this terminal's scratch file counts; the work copy's own index gives "".
  return t.order() > 0 && t.indexPath(t.order()) == scratchPath() ? t.indexKey(t.order()) : "";
}

bool orderCashBook(db::Table& t, const std::string& key, bool addToOrder) {
  const std::string before = cashBookOrderKey(t);
  // A current key "DTOS(DT_LC)" plus "UPPER(DESCR)" with addToOrder gives
  // "DTOS(DT_LC)+UPPER(DESCR)".
  const std::string full = addToOrder && !before.empty() ? before + "+" + key : key;
  Place here(t);
  dropScratchOrder(t);
  // The index is written aside and renamed into place; the work copy is
  // this terminal's, open exclusive.
  const Status s = t.exclusive() ? t.createIndex(scratchPath(), full)
                                 : Status::Locked("the cash book is shared");
  // The new index is the last one attached, so its position is indexCount().
  if (s.ok()) (void)t.setOrder(t.indexCount());
  else dropScratchOrder(t);
  here.restore();
  if (!s.ok())
    (void)AVISOSN("Näo foi possível ordenar o livro caixa. A lista fica na ordem em que foi digitada."_cp, 0);
  return s.ok();
}

void markSubtotalStart(const db::Table& t) {
  if (!t.eof()) startMark() = {t.recno(), t.text("DESCR")};
}

double subtotalTo(db::Table& t, uint32_t endRecno) {
  Place here(t);
  const Mark& start = startMark();
  double sum = 0;
  bool counting = false;
  // The walk follows the current order and filter. Given rows 7,3,9,5, a mark on 3 and an end of
  // 5, it sums 3,9,5. With an end of 7, which comes before the mark, it sums to the last row.
  for (Status s = t.goTop(); s.ok() && !t.eof(); s = t.skip(1)) {
    if (!counting && t.recno() == start.recno && t.text("DESCR") == start.DESCR) counting = true;
    if (!counting) continue;
    sum += t.number("VALOR");
    if (t.recno() == endRecno) break;
  }
  here.restore();
  return counting ? sum : 0;
}

}  // namespace zel::records

namespace zel::records {

namespace {

// Runs `each` on every live cash-book entry (area 15) in stored order,
// whatever filter or order the list has set; the table stays where it was.
template <class Each>
void eachEntry(Each each) {
  db::Table* t = data::areaTable("15");
  if (!t) return;
  Place here(*t);
  // Record numbers run 1 to n, and deleted records are skipped.
  const uint32_t n = t->recordCount();
  for (uint32_t r = 1; r <= n; ++r)
    if (t->goTo(r).ok() && !t->deleted()) each(*t);
  here.restore();
}

}  // namespace

int entriesFromProperty(int position) {
  int n = 0;
  eachEntry([&](db::Table& t) { n += t.number("NROIMO") >= position ? 1 : 0; });
  return n;
}

bool dropPropertyFromCashBook(int position) {
  bool ok = true;
  eachEntry([&](db::Table& t) {
    const int nro = static_cast<int>(t.number("NROIMO"));
    // Once a write fails, later entries are left alone.
    if (nro < position || !ok) return;
    if (!t.exclusive() && !t.lockRecord().ok()) {
      ok = false;
      return;
    }
    // For position 2: NROIMO 2 becomes 0, 3 becomes 2, and 1 is untouched.
    ok = t.put("NROIMO", Value(static_cast<double>(nro == position ? 0 : nro - 1))).ok();
    if (!t.exclusive()) (void)t.unlockRecord(t.recno());
  });
  if (!ok)
    (void)AVISOSN("Lançamentos do livro caixa näo puderam ser renumerados: confira o Nº Imov."_cp, 0);
  return ok;
}

}  // namespace zel::records
