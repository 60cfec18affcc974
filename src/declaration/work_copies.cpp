/*
 * Manages this terminal's six work copies: it names each file and area from the digit, stages new
 * copies under a ".NEW" name and renames them into place, opens them exclusive into their areas
 * with a fresh index, and reads their live rows into plain values. A load calls stageWorkCopy for
 * each digit before adoptWorkCopies; dropStagedWorkCopies removes the staged files when a load is
 * given up instead. Every row reader walks the records through eachLiveRow, so the open copy's
 * cursor ends where it started.
 */
#include "declaration/work_copies.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "data/areas.h"
#include "data/catalogue.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "data/wait_offering_esc.h"
#include "declaration/recovery_marker.h"
#include "platform/sys/cp850.h"

namespace zel::declaration {

namespace {

// The staged copy has the work copy's name plus ".NEW"; adoptWorkCopies renames it to the same
// name plus ".DBF".
std::string stagedFile(int digit) { return workCopyFile(digit) + ".NEW"; }

// Calls `fn` on every live row of work copy `digit`, then puts its cursor
// back.
void eachLiveRow(int digit, const std::function<void(db::Table&)>& fn) {
  db::Table* t = data::areaTable(workCopyArea(digit));
  if (!t) return;
  // A list standing on its blank new row (past the last record) is put
  // back there, not on a record.
  const bool atEnd = t->eof();
  // The cursor is saved before the walk because fn reads fields through the same table the
  // caller's list is standing on.
  const uint32_t keep = t->recno();
  const uint32_t count = t->recordCount();
  // The walk goes by record number from 1 to the record count, so rows come in physical order
  // whatever index is active. A record whose goTo fails is skipped rather than ending the walk.
  for (uint32_t r = 1; r <= count; ++r)
    if (t->goTo(r).ok() && !t->deleted()) fn(*t);
  if (atEnd) {
    (void)t->goBottom();
    (void)t->skip(1);
  } else {
    (void)t->goTo(keep);
  }
}

Status openOne(int digit, std::unique_ptr<db::Table>* out) {
  data::DataState& st = data::dataState();
  db::Env& env = st.files();
  const std::string dbf = st.host(workCopyFile(digit) + ".DBF");
  // A missing copy is created empty with the catalogue's field list for table `digit`.
  if (!env.exists(dbf))
    ZEL_RETURN_IF_ERROR(db::Table::create(env, dbf, data::findTable(digit)->fields));
  // The exclusive open runs inside data::waits::untilDoneOrEsc, with a message for the user. Any
  // status it returns other than OK ends here, before any index is built.
  Status s = data::waits::untilDoneOrEsc(
      [&] {
        auto r = db::Table::open(env, dbf, db::OpenMode::kExclusive);
        if (!r.ok()) return r.status();
        *out = std::move(*r);
        return Status::OK();
      },
      "Aguardando a cópia de trabalho deste terminal ficar disponível"_cp);
  if (!s.ok()) return s;
  const std::string_view key = data::workCopyKey(digit);
  // The index is built afresh on every open. An empty key from workCopyKey means the copy gets no
  // index.
  if (!key.empty()) ZEL_RETURN_IF_ERROR((*out)->createIndex(st.host(workCopyFile(digit) + ".NTX"), key));
  // The copy starts on its first record in index order.
  return (*out)->goTop();
}

}  // namespace

std::string workCopyFile(int digit) {
  const data::DataState& st = data::dataState();
  return st.LOCTRAB + data::workCopyName(digit, st.NUSU);
}

// Digit 1 gives kFirstWorkCopyArea itself and digit 6 gives five above it, so the six copies take
// consecutive areas.
std::string workCopyArea(int digit) { return std::to_string(data::kFirstWorkCopyArea + digit - 1); }

Status stageWorkCopy(int digit, db::Table& from, const std::vector<uint32_t>& recnos) {
  data::DataState& st = data::dataState();
  db::Env& env = st.files();
  const std::string path = st.host(stagedFile(digit));
  // The staged copy takes the source table's field list, so the raw record bytes copied below fit
  // its layout.
  ZEL_RETURN_IF_ERROR(db::Table::create(env, path, from.fields()));
  auto t = db::Table::open(env, path, db::OpenMode::kExclusive);
  if (!t.ok()) return t.status();
  Status s = Status::OK();
  // Rows are appended in the order of `recnos`. After the first failure, the remaining records are
  // neither read nor written.
  for (uint32_t r : recnos) {
    if (s.ok()) s = from.goTo(r);
    if (s.ok()) s = (*t)->appendRaw(from.recordBytes());
  }
  if (s.ok()) s = (*t)->flush();
  // Close runs even after a failure; its status is returned only when every earlier step
  // succeeded.
  Status c = (*t)->close();
  return s.ok() ? c : s;
}

Status adoptWorkCopies() {
  data::DataState& st = data::dataState();
  db::Env& env = st.files();
  data::FECHA_PROV();
  // Another program started with this terminal's number may have a copy
  // open: the six are replaced only while all of them are ours alone, and
  // none is when one is not.
  std::vector<std::unique_ptr<db::Table>> held;
  // A digit with no old copy on disk needs no lock and is skipped.
  for (int digit = 1; digit <= kWorkCopies; ++digit) {
    const std::string path = st.host(workCopyFile(digit) + ".DBF");
    if (!env.exists(path)) continue;
    auto t = db::Table::open(env, path, db::OpenMode::kExclusive);
    if (!t.ok()) {
      // A failure other than a lock is returned unchanged. A lock becomes Locked with a message
      // naming the file. On either path nothing has been removed or renamed yet.
      if (!t.status().isLocked()) return t.status();
      return Status::Locked(workCopyFile(digit) + ".DBF" +
                            std::string(" está em uso por outro programa deste terminal"_cp));
    }
    held.push_back(std::move(*t));
  }
  // The marker is removed only once every existing old copy is held exclusive.
  removeRecoveryMarker();
  for (int digit = 1; digit <= kWorkCopies; ++digit)
    ZEL_RETURN_IF_ERROR(env.rename(st.host(stagedFile(digit)), st.host(workCopyFile(digit) + ".DBF")));
  // The old handles stay open until every rename is done, so no other program can open a copy in
  // the middle of the swap.
  for (auto& t : held) (void)t->close();
  // F4 reopens these copies after a crash: their names must be on disk
  // before the marker that points at them.
  return st.files().syncDirectory(st.host(st.LOCTRAB));
}

void dropStagedWorkCopies() {
  data::DataState& st = data::dataState();
  for (int digit = 1; digit <= kWorkCopies; ++digit) {
    const std::string path = st.host(stagedFile(digit));
    if (st.files().exists(path)) (void)st.files().remove(path);
  }
}

StoreOutcome openWorkCopies(std::string* why, const std::function<void()>& opened) {
  data::FECHA_PROV();
  // The caller's selected area is restored on success and on every failure path.
  const std::string before = data::currentArea();
  for (int digit = 1; digit <= kWorkCopies; ++digit) {
    std::unique_ptr<db::Table> t;
    Status s = openOne(digit, &t);
    if (!s.ok()) {
      // A failure closes the copies already opened. A lock returns kGaveUp and leaves `why`
      // untouched; any other error is written to `why` with the file name.
      data::FECHA_PROV();
      data::selectArea(before);
      if (s.isLocked()) return StoreOutcome::kGaveUp;
      *why = workCopyFile(digit) + ": " + s.toString();
      return StoreOutcome::kFailed;
    }
    data::selectArea(workCopyArea(digit));
    // The area takes ownership of the opened table under the copy's work name.
    data::useInCurrentArea(std::move(t), data::workCopyName(digit, data::dataState().NUSU));
    if (opened) opened();
  }
  data::selectArea(before);
  return StoreOutcome::kDone;
}

std::array<uint32_t, kWorkCopies> workCopyPositions() {
  std::array<uint32_t, kWorkCopies> p{};
  for (int digit = 1; digit <= kWorkCopies; ++digit)
    if (db::Table* t = data::areaTable(workCopyArea(digit))) p[static_cast<size_t>(digit - 1)] = t->recno();
  return p;
}

TableRows workCopyRows(int digit) {
  TableRows rows;
  rows.digit = digit;
  std::vector<std::pair<Date, std::string>> dated;
  eachLiveRow(digit, [&](db::Table& t) {
    rows.layout = t.layout();
    // Only digit 5, the cash book, carries a real date. All other copies get the same default
    // Date, so the stable sort keeps their stored order.
    dated.push_back({digit == 5 ? t.get("DT_LC")->date() : Date(), std::string(t.recordBytes())});
  });
  // The layout is set here as well, so a copy with no live rows still reports its layout.
  if (db::Table* t = data::areaTable(workCopyArea(digit))) rows.layout = t->layout();
  // The cash book goes back in date order.
  std::stable_sort(dated.begin(), dated.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [date, rec] : dated) rows.records.push_back(std::move(rec));
  return rows;
}

PropertyRow propertyRowOf(const db::Table& t) {
  // The values follow PropertyRow's member order, because the braces initialise the aggregate by
  // position.
  return {t.number("I2_04"), t.number("RECEXT"), t.number("DESEXT"), t.number("VALUSE"),
          t.number("RESUS"), t.number("OPC20US"), t.number("OPC20RS")};
}

std::vector<PropertyRow> propertyRows() {
  std::vector<PropertyRow> rows;
  // Digit 2 is the properties copy, 4 the debts and 5 the cash book, matching the areas that
  // work_copy_reader reads.
  eachLiveRow(2, [&](db::Table& t) { rows.push_back(propertyRowOf(t)); });
  return rows;
}

std::vector<DebtRow> debtRows() {
  std::vector<DebtRow> rows;
  eachLiveRow(4, [&](db::Table& t) {
    rows.push_back({t.number("I9_2"), t.number("I9_3"), t.number("I9_4")});
  });
  return rows;
}

std::vector<CashBookRow> cashBookRows() {
  std::vector<CashBookRow> rows;
  eachLiveRow(5, [&](db::Table& t) {
    rows.push_back({t.get("DT_LC")->date(), t.number("VALOR"), static_cast<int>(t.number("NROIMO")),
                    t.text("TIPOCR")});
  });
  return rows;
}

}  // namespace zel::declaration
