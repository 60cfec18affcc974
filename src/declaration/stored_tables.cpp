/*
 * Opens the declaration tables and the register, reads the row numbers of a declaration and
 * converts and hashes raw rows. open and openRegister both go through openOnce, which retries
 * through untilDoneOrEsc and turns a lock still held into kGaveUp. open then attaches the index,
 * building it itself when the open is exclusive; for the current data directory it repairs the
 * files once through ABERTURA and tries again. findTaxpayer looks a CPF up in the register and
 * afterwards restores the order, and on a miss also the cursor.
 */
#include "declaration/stored_tables.h"

#include "data/areas.h"
#include "data/catalogue.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "data/wait_offering_esc.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"

namespace zel::declaration::stored {

namespace {

// Two layouts match only with the same fields, in the same order, with equal name, type, width and
// decimals; only then may convertRow copy a record byte for byte.
bool sameFields(const std::vector<db::FieldDef>& a, const std::vector<db::FieldDef>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].width != b[i].width ||
        a[i].decimals != b[i].decimals)
      return false;
  return true;
}

std::string savingText() { return std::string("Aguardando outro Terminal salvar dados..."_cp); }

// The key expression of the catalogue's first index for the table, used when an exclusive open
// rebuilds the index.
std::string indexKey(int digit) { return std::string(data::findTable(digit)->indexes[0].key); }

// One exclusive or shared open, waited for.
Opened openOnce(const std::string& dbf, bool exclusive, std::string_view waitingText) {
  data::DataState& st = data::dataState();
  Opened out;
  Status s = data::waits::untilDoneOrEsc(
      [&] {
        auto r = db::Table::open(st.files(), dbf,
                                 exclusive ? db::OpenMode::kExclusive : db::OpenMode::kShared);
        if (!r.ok()) return r.status();
        out.table = std::move(*r);
        return Status::OK();
      },
      waitingText);
  // A lock still held when the wait ends becomes kGaveUp; any other error stays kFailed (the
  // default) with its text.
  if (s.isLocked()) {
    out.outcome = Opened::kGaveUp;
  } else if (!s.ok()) {
    out.why = s.toString();
  } else {
    out.outcome = Opened::kOpen;
  }
  return out;
}

// What ABERTURA does for a table of the current data directory: create it,
// build a missing or damaged index.
void prepareThroughAbertura(int digit) {
  // ABERTURA opens the table into area `digit`; closing that area and reselecting the previous one
  // leaves only the files it created or rebuilt.
  const std::string before = data::currentArea();
  (void)data::ABERTURA(digit, false);
  data::closeArea(std::to_string(digit));
  data::selectArea(before);
}

}  // namespace

std::string tableFile(const std::string& dir, int digit) {
  return dir + "ZEL" + std::to_string(digit) + "09";
}

Opened open(const std::string& dir, int digit, bool exclusive, std::string_view waitingText) {
  data::DataState& st = data::dataState();
  // Only the current data directory is repaired through ABERTURA; the comparison is done on the
  // upper-cased, trimmed paths.
  const bool current = upperTrim(dir) == upperTrim(st.LOCARQ);
  const std::string dbf = st.host(tableFile(dir, digit) + ".DBF");
  const std::string ntx = st.host(tableFile(dir, digit) + ".NTX");
  if (current && !st.files().exists(dbf)) prepareThroughAbertura(digit);
  // For the current directory there are at most two rounds: round 0 fails, ABERTURA repairs, and
  // round 1 either succeeds or reports kFailed. Another directory reports kFailed after round 0.
  for (int round = 0;; ++round) {
    Opened o = openOnce(dbf, exclusive, waitingText);
    if (o.outcome != Opened::kOpen) return o;
    Status s = o.table->attachIndex(ntx);
    // Only an exclusive open builds a missing index itself; a shared one passes the attach failure
    // on.
    if (!s.ok() && exclusive) s = o.table->createIndex(ntx, indexKey(digit));
    if (s.ok()) s = o.table->setOrder(1);
    if (s.ok()) return o;
    (void)o.table->close();
    if (round > 0 || !current) {
      o.table.reset();
      o.outcome = Opened::kFailed;
      o.why = s.toString();
      return o;
    }
    prepareThroughAbertura(digit);
  }
}

std::unique_ptr<db::Table> openRegister(const std::string& dir, std::string* why) {
  data::DataState& st = data::dataState();
  const std::string base = tableFile(dir, 9);
  Opened o = openOnce(st.host(base + ".DBF"), false, savingText());
  if (o.outcome != Opened::kOpen) {
    *why = o.outcome == Opened::kGaveUp ? base + ".DBF" : o.why;
    return nullptr;
  }
  // Index files are attached in the order "", B, C and missing ones are skipped, so order 1 is
  // whichever was attached first.
  for (const char* suffix : {"", "B", "C"}) {
    const std::string ntx = st.host(base + suffix + ".NTX");
    if (!st.files().exists(ntx)) continue;
    Status s = o.table->attachIndex(ntx);
    if (!s.ok()) {
      *why = s.toString();
      return nullptr;
    }
  }
  (void)o.table->setOrder(1);
  return std::move(o.table);
}

std::vector<uint32_t> declarationRows(db::Table& t, const std::string& cpf, const std::string& atv) {
  std::vector<uint32_t> rows;
  const std::string key = cpf + atv;
  // The seek lands on the first key at or after CPF plus activity. The loop stops at the first row
  // of another CPF or activity, so the index must keep one pair's rows together. The CPF field is
  // compared with the right-trimmed cpf, and the activity with the raw bytes.
  for (Status s = t.seek(key); s.ok() && !t.eof(); s = t.skip()) {
    if (t.text("CPF") != rtrim(cpf) || t.raw(t.fieldIndex("ATV_EXTER")) != atv) break;
    if (!t.deleted()) rows.push_back(t.recno());
  }
  return rows;
}

uint64_t rowHash(std::string_view record) {
  uint64_t h = 1469598103934665603ULL;  // FNV-1a
  // Starting at index 1 leaves out the deletion byte, so deleting or undeleting a row leaves its
  // hash unchanged.
  for (size_t i = 1; i < record.size(); ++i) {
    h ^= static_cast<unsigned char>(record[i]);
    h *= 1099511628211ULL;
  }
  return h;
}

std::string convertRow(const db::DbfLayout& from, std::string_view record,
                       const db::DbfLayout& to, const std::string& cpf, const std::string& atv) {
  std::string out;
  // The byte copy also requires the record length to match. Otherwise each field of `to` is
  // decoded from the field of the same name in `from` and encoded again; fields missing in `from`,
  // or failing to encode, stay blank.
  if (sameFields(from.fields, to.fields) && record.size() == to.recordLength) {
    out = std::string(record);
  } else {
    out = db::blankRecord(to);
    for (size_t i = 0; i < to.fields.size(); ++i) {
      const int j = from.fieldIndex(to.fields[i].name);
      if (j < 0) continue;
      const db::FieldDef& ff = from.fields[static_cast<size_t>(j)];
      const Value v = db::decodeValue(ff, record.substr(from.offsets[static_cast<size_t>(j)], ff.width));
      auto bytes = db::encodeValue(to.fields[i], v);
      if (bytes.ok()) out.replace(to.offsets[i], to.fields[i].width, *bytes);
    }
  }
  // The deletion byte is cleared and CPF and ATV_EXTER are overwritten, so the row is live and
  // owned by the target declaration whatever the source row held.
  out[0] = ' ';
  for (const auto& [name, value] : {std::pair{"CPF", cpf}, std::pair{"ATV_EXTER", atv}}) {
    const int i = to.fieldIndex(name);
    if (i < 0) continue;
    auto bytes = db::encodeValue(to.fields[static_cast<size_t>(i)], Value(value));
    if (bytes.ok()) out.replace(to.offsets[static_cast<size_t>(i)], bytes->size(), *bytes);
  }
  return out;
}

uint32_t findTaxpayer(db::Table& reg, const std::string& cpf) {
  const int order = reg.order();
  const uint32_t before = reg.recno();
  uint32_t found = 0;
  // The found row is checked against the trimmed cpf, so a seek that stops on a different key does
  // not count.
  if (reg.setOrder(1).ok() && reg.seek(cpf).ok() && reg.found() && reg.text("CPF") == rtrim(cpf))
    found = reg.recno();
  (void)reg.setOrder(order);
  (void)reg.goTo(found ? found : before);
  return found;
}

}  // namespace zel::declaration::stored
