#include "declaration/save_transaction.h"

#include <algorithm>
#include <map>
#include <memory>

#include "data/areas.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "data/waits.h"
#include "declaration/save_journal.h"
#include "declaration/stored_tables.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"

namespace zel::declaration {

namespace {

constexpr const char* kRegisterArea = "9";

using Tables = std::map<int, std::unique_ptr<db::Table>>;

SaveResult failed(std::string why) { return {StoreOutcome::kFailed, std::move(why)}; }

Status flushAll(Tables& tables) {
  for (auto& [digit, t] : tables) ZEL_RETURN_IF_ERROR(t->flush());
  return Status::OK();
}

void closeAll(Tables& tables) {
  for (auto& [digit, t] : tables) (void)t->close();
  tables.clear();
}

// Opens the tables a journal or a request names, exclusive, in digit order.
SaveResult openTables(const std::string& dir, const std::vector<int>& digits, Tables* out) {
  for (int digit : digits) {
    stored::Opened o = stored::open(dir, digit, true, savingWaitText());
    if (o.outcome != stored::Opened::kOpen) {
      closeAll(*out);
      if (o.outcome == stored::Opened::kGaveUp) return {StoreOutcome::kGaveUp, ""};
      return failed(o.why);
    }
    (*out)[digit] = std::move(o.table);
  }
  return {StoreOutcome::kDone, ""};
}

Status deleteIf(db::Table& t, uint32_t recno, uint64_t hash) {
  if (recno == 0 || recno > t.recordCount()) return Status::OK();
  ZEL_RETURN_IF_ERROR(t.goTo(recno));
  if (t.deleted() || stored::rowHash(t.recordBytes()) != hash) return Status::OK();
  return t.markDeleted();
}

// Leaves exactly the journal's old rows of the declaration (undoing) or its
// new ones (completing) in a table, found by their content: a pack since
// the save stopped renumbers them. The old rows lie before the new ones, so
// an undo keeps the first copies of a row and a completion the last. False
// when the table holds a row of the declaration that is neither, or lacks
// one it should keep.
Result<bool> bringBack(db::Table& t, const Journal& j, const JournalTable& jt, bool forward) {
  // The index of a table a killed save held exclusive may miss its appends.
  ZEL_RETURN_IF_ERROR(t.reindex());
  std::vector<uint32_t> rows = stored::declarationRows(t, j.CPF, j.ATV);
  std::sort(rows.begin(), rows.end());
  if (forward) std::reverse(rows.begin(), rows.end());
  std::map<uint64_t, int> keep, drop;
  for (const auto& [recno, hash] : jt.old) ++(forward ? drop : keep)[hash];
  for (uint64_t hash : jt.fresh) ++(forward ? keep : drop)[hash];
  bool whole = true;
  for (uint32_t r : rows) {
    ZEL_RETURN_IF_ERROR(t.goTo(r));
    const uint64_t hash = stored::rowHash(t.recordBytes());
    if (auto k = keep.find(hash); k != keep.end() && k->second > 0) {
      --k->second;
    } else if (auto d = drop.find(hash); d != drop.end() && d->second > 0) {
      --d->second;
      ZEL_RETURN_IF_ERROR(t.markDeleted());
    } else {
      whole = false;
    }
  }
  for (const auto& [hash, missing] : keep)
    if (missing > 0) whole = false;
  return whole;
}

// A shared row written under its own lock.
Status withRowLock(db::Table& t, uint32_t recno, const std::function<Status()>& write) {
  if (!t.exclusive()) ZEL_RETURN_IF_ERROR(t.lockRecord(recno));
  ZEL_RETURN_IF_ERROR(t.goTo(recno));
  Status s = write();
  if (!t.exclusive()) (void)t.unlockRecord(recno);
  return s;
}

// The register fields as the journal names them: each set to `to` where it
// still holds `from` (a value another terminal wrote since is kept).
Status rewriteFields(db::Table& reg, uint32_t recno, const Journal& j, bool forward) {
  return withRowLock(reg, recno, [&]() -> Status {
    for (const JournalField& f : j.registerFields) {
      const int i = reg.fieldIndex(f.name);
      if (i < 0) continue;
      const std::string& from = forward ? f.before : f.after;
      const std::string& to = forward ? f.after : f.before;
      if (reg.raw(i) == from && from != to) ZEL_RETURN_IF_ERROR(reg.putRaw(i, to));
    }
    return Status::OK();
  });
}

// The register row a journal appended, looked for from the end.
uint32_t appendedRegisterRow(db::Table& reg, const Journal& j) {
  for (uint32_t r = reg.recordCount(); r >= 1; --r) {
    if (!reg.goTo(r).ok()) return 0;
    if (!reg.deleted() && stored::rowHash(reg.recordBytes()) == j.registerHash) return r;
  }
  return 0;
}

// The tables as the journal's old or new declaration (names of those that
// could not be brought to it go to *notWhole), then the register row.
Status bringAllBack(const Journal& j, Tables& tables, db::Table& reg, std::vector<std::string>* notWhole) {
  const bool forward = j.committed;
  if (forward && !j.registerAppended) {
    if (uint32_t r = stored::findTaxpayer(reg, j.CPF)) ZEL_RETURN_IF_ERROR(rewriteFields(reg, r, j, true));
  }
  for (const JournalTable& jt : j.tables) {
    auto whole = bringBack(*tables.at(jt.digit), j, jt, forward);
    if (!whole.ok()) return whole.status();
    if (!*whole) notWhole->push_back(stored::tableFile(j.dir, jt.digit));
  }
  if (forward) return Status::OK();
  if (j.registerAppended) {
    if (uint32_t r = appendedRegisterRow(reg, j))
      ZEL_RETURN_IF_ERROR(withRowLock(reg, r, [&] { return reg.markDeleted(); }));
  } else if (uint32_t r = stored::findTaxpayer(reg, j.CPF)) {
    ZEL_RETURN_IF_ERROR(rewriteFields(reg, r, j, false));
  }
  return Status::OK();
}

std::vector<int> digitsOf(const Journal& j) {
  std::vector<int> d;
  for (const JournalTable& jt : j.tables) d.push_back(jt.digit);
  return d;
}

// The bytes of a register row holding `values` (other fields blank).
std::string registerRecord(const db::Table& reg, const std::vector<std::pair<std::string, Value>>& values) {
  const db::DbfLayout& l = reg.layout();
  std::string rec = db::blankRecord(l);
  for (const auto& [name, v] : values) {
    const int i = l.fieldIndex(name);
    if (i < 0) continue;
    auto bytes = db::encodeValue(l.fields[static_cast<size_t>(i)], v);
    if (bytes.ok()) rec.replace(l.offsets[static_cast<size_t>(i)], bytes->size(), *bytes);
  }
  return rec;
}

}  // namespace

std::string savingWaitText() { return std::string("Aguardando outro Terminal salvar dados..."_cp); }

SaveResult finishJournal() {
  auto read = readJournal();
  if (!read.ok()) return failed(read.status().toString());
  if (!read->has_value()) return {StoreOutcome::kDone, ""};
  const Journal& j = **read;
  Tables tables;
  SaveResult opened = openTables(j.dir, digitsOf(j), &tables);
  if (opened.outcome != StoreOutcome::kDone) return opened;
  std::string why;
  std::unique_ptr<db::Table> reg = stored::openRegister(j.dir, &why);
  if (!reg) {
    closeAll(tables);
    return failed(why);
  }
  std::vector<std::string> notWhole;
  Status s = bringAllBack(j, tables, *reg, &notWhole);
  if (s.ok()) s = flushAll(tables);
  if (s.ok()) s = reg->flush();
  closeAll(tables);
  (void)reg->close();
  // Trying again would not mend a table left not whole: it is told instead.
  if (s.ok()) s = removeJournal();
  if (!s.ok()) return failed(s.toString());
  SaveResult done{StoreOutcome::kDone, ""};
  done.CPF = j.CPF;
  done.notWhole = std::move(notWhole);
  return done;
}

SaveResult commitDeclaration(const SaveRequest& rq) {
  std::vector<int> digits;
  for (const TableRows& tr : rq.tables) digits.push_back(tr.digit);
  Tables tables;
  SaveResult opened = openTables(rq.dir, digits, &tables);
  if (opened.outcome != StoreOutcome::kDone) return opened;

  // The register row, re-read under its lock: another terminal may have
  // saved the taxpayer's other activity meanwhile.
  const std::string before = data::currentArea();
  data::selectArea(kRegisterArea);
  if (!data::currentTable() && !data::ABERTURA(9)) {
    closeAll(tables);
    data::selectArea(before);
    return failed(std::string("o cadastro (ZEL909) näo abriu"_cp));
  }
  db::Table& reg = *data::currentTable();
  const uint32_t regRow = stored::findTaxpayer(reg, rq.CPF);
  auto release = [&] {
    (void)reg.unlockAll();
    closeAll(tables);
    data::selectArea(before);
  };
  if (regRow != 0) {
    if (!data::REC_LOCK(5)) {
      release();
      return failed(std::string("o cadastro do contribuinte está em uso em outro terminal"_cp));
    }
    (void)reg.goTo(regRow);
    if (rq.reread) rq.reread(reg);
  }

  // What is about to change, on disk before the first change.
  Journal j;
  j.CPF = rq.CPF;
  j.ATV = rq.ATV;
  j.dir = rq.dir;
  std::map<int, std::vector<std::string>> fresh;
  for (const TableRows& tr : rq.tables) {
    db::Table& t = *tables.at(tr.digit);
    JournalTable jt;
    jt.digit = tr.digit;
    jt.countBefore = t.recordCount();
    for (uint32_t r : stored::declarationRows(t, rq.CPF, rq.ATV)) {
      (void)t.goTo(r);
      jt.old.push_back({r, stored::rowHash(t.recordBytes())});
    }
    for (const std::string& rec : tr.records) {
      fresh[tr.digit].push_back(stored::convertRow(tr.layout, rec, t.layout(), rq.CPF, rq.ATV));
      jt.fresh.push_back(stored::rowHash(fresh[tr.digit].back()));
    }
    j.tables.push_back(std::move(jt));
  }
  std::string newRegister;
  if (regRow != 0) {
    for (const auto& [name, v] : rq.ownedFields) {
      const int i = reg.fieldIndex(name);
      if (i < 0) continue;
      auto bytes = db::encodeValue(reg.fields()[static_cast<size_t>(i)], v);
      if (bytes.ok()) j.registerFields.push_back({name, std::string(reg.raw(i)), *bytes});
    }
  } else {
    newRegister = registerRecord(reg, rq.newRow);
    j.registerAppended = true;
    j.registerHash = stored::rowHash(newRegister);
  }
  Status s = writeJournal(j);
  if (!s.ok()) {
    // Nothing has changed yet: a journal that reached its name (its
    // directory could not be forced) names nothing to do.
    (void)removeJournal();
    release();
    return failed(s.toString());
  }

  // The new rows, then the register row, then the commit mark.
  auto stepDone = [&] {
    if (s.ok() && rq.progress) rq.progress();
  };
  for (const TableRows& tr : rq.tables) {
    db::Table& t = *tables.at(tr.digit);
    for (const std::string& rec : fresh[tr.digit])
      if (s.ok()) s = t.appendRaw(rec);
    stepDone();
  }
  if (s.ok()) s = flushAll(tables);
  if (s.ok()) {
    if (regRow != 0) {
      (void)reg.goTo(regRow);
      for (const JournalField& f : j.registerFields)
        if (s.ok() && f.before != f.after) s = reg.putRaw(reg.fieldIndex(f.name), f.after);
    } else {
      Status appended = Status::OK();
      const bool done = data::waits::fileLock(
          [&] { return appended = reg.appendRaw(newRegister); }, 5,
          "Aguardando registro ficar disponível"_cp);
      s = done ? Status::OK() : appended.ok() ? Status::Locked("ZEL909") : appended;
    }
  }
  if (s.ok()) s = reg.flush();
  stepDone();
  bool committed = false;
  if (s.ok()) {
    j.committed = true;
    s = writeJournal(j);
    committed = s.ok();
  }
  if (s.ok()) {
    for (const JournalTable& jt : j.tables)
      for (const auto& [recno, hash] : jt.old)
        if (s.ok()) s = deleteIf(*tables.at(jt.digit), recno, hash);
    if (s.ok()) s = flushAll(tables);
  }
  release();
  if (s.ok()) {
    (void)removeJournal();
    return {StoreOutcome::kDone, ""};
  }
  // Undone when not committed, completed when committed, from the journal
  // with fresh handles.
  // The journal on disk decides: a commit mark that reached its name while
  // its directory could not be forced is completed all the same.
  const std::string why = s.toString();
  auto left = readJournal();
  const bool marked = committed || (left.ok() && left->has_value() && (*left)->committed);
  SaveResult finished = finishJournal();
  if (finished.outcome == StoreOutcome::kDone && marked) return finished;
  if (finished.outcome == StoreOutcome::kDone) return failed(why);
  return failed(why + (marked ? std::string("; será concluída ao reabrir a declaraçäo"_cp)
                              : std::string("; será desfeita ao reabrir a declaraçäo"_cp)));
}

}  // namespace zel::declaration
