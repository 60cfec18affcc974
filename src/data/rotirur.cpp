/*
 * Opens tables into numbered areas: ABERTURA maps a table number to its file and index keys and
 * calls ABREARQ. ABREARQ creates a missing table, opens it through openHere with bounded waits,
 * and builds or rebuilds its index files through buildIndexes before attaching them. Paths stay in
 * DOS form until dataState() turns them into host paths. The lock routines run the current area's
 * table calls under the waits of waits.h. NTX removes zero-length index files so that a later
 * ABREARQ rebuilds them.
 */
#include "data/rotirur.h"

#include <array>
#include <functional>
#include <vector>

#include "data/catalogue.h"
#include "data/data_state.h"
#include "data/rotirur_internal.h"
#include "data/waits.h"
#include "platform/db/bulk.h"
#include "platform/sys/cp850.h"

namespace zel::data {

namespace detail {

// Text after the last backslash or slash, or the whole path when there is none: "C:\ZEL\ZEL109"
// gives "ZEL109".
std::string lastComponent(std::string_view path) {
  size_t p = path.find_last_of("\\/");
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string withoutSeparator(std::string_view path) {
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  return std::string(path);
}

bool fileThere(const std::string& dosPath) {
  DataState& st = dataState();
  return st.files().exists(st.host(dosPath));
}

// "C:\ZEL.V2\ZEL109" has no dot in "ZEL109", so it becomes "C:\ZEL.V2\ZEL109.dbf".
std::string tableFileOf(const std::string& name) {
  // Only the file's own name counts: a directory may have a dot in it.
  return lastComponent(name).find('.') != std::string::npos ? name : name + ".dbf";
}

// Only the extension is upper-cased, and a dot before the last separator is not one:
// "c:\zel\zel109.ntx" gives "c:\zel\zel109.NTX", while "C:\A.B\X" is returned unchanged.
std::string createdName(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t sep = path.find_last_of("\\/");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return path;
  return path.substr(0, dot) + cp850Upper(std::string_view(path).substr(dot));
}

}  // namespace detail

using namespace detail;

namespace {

std::string unavailable(const std::string& name) {
  return name + std::string(".DBF näo está disponivel "_cp);
}

// Opens `name` (a table path without extension) in the current area.
Status openHere(const std::string& name, bool exclusive, int seconds) {
  DataState& st = dataState();
  std::string upper = upperTrim(name);
  std::string alias = upperTrim(st.APELIDO);
  // Without APELIDO the alias is the upper-cased file name without extension: "C:\ZEL\ZEL109"
  // gives "ZEL109".
  if (alias.empty()) {
    alias = lastComponent(upper);
    if (size_t dot = alias.find('.'); dot != std::string::npos) alias.resize(dot);
  }
  const std::string here = currentArea();
  // A table already open here under the same alias is kept as it is, whatever mode it was opened
  // in.
  if (currentTable() && areaAlias(here) == alias) return Status::OK();
  // Close first: our own handle on the same file would refuse an exclusive open.
  closeArea(here);
  std::unique_ptr<db::Table> table;
  const std::string host = st.host(tableFileOf(upper));
  // The lambda is retried by waits::open within `seconds`; `table` is filled only by the try that
  // succeeds.
  Status s = waits::open(
      [&] {
        auto r = db::Table::open(st.files(), host,
                                 exclusive ? db::OpenMode::kExclusive : db::OpenMode::kShared);
        if (!r.ok()) return r.status();
        table = std::move(*r);
        return Status::OK();
      },
      seconds);
  if (!s.ok()) return s;
  useInCurrentArea(std::move(table), alias);
  return Status::OK();
}

// An index file of a table: its DOS path and key.
struct IndexFile {
  std::string ntx;
  std::string key;
};

// Builds the marked indexes of the table in the current area. Other
// workstations may be reading the old files: the table is held exclusive
// while they are replaced, then opened again as the caller asked. A table
// without its first index is packed first (keys would point at deleted
// records).
bool buildIndexes(bool exclusive, const std::vector<IndexFile>& files,
                  const std::vector<bool>& wanted, bool packFirst,
                  const std::function<bool(bool)>& reopen) {
  DataState& st = dataState();
  DataUi& ui = st.out();
  closeArea(currentArea());
  // Held exclusive so no other workstation reads the index files while they are rewritten. The
  // reopen passed by ABREARQ alerts on its own failure.
  if (!reopen(true)) return false;
  db::Table* t = currentTable();
  if (packFirst) {
    Status s = db::pack(*t);
    if (!s.ok()) {
      ui.alert(s.toString());
      return false;
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // `wanted` must be as long as `files`; entries not wanted keep their existing file.
    if (!wanted[i]) continue;
    const std::string& ntx = files[i].ntx;
    if (st.MOS_MENS)
      ui.progress(std::string("Criando o indice ") + ntx.substr(0, ntx.size() - 4) + ".ntx");
    Status s = t->createIndex(st.host(createdName(ntx)), files[i].key);
    if (!s.ok()) {
      ui.alert(s.toString());
      return false;
    }
  }
  // Closed and reopened so the table returns in the caller's mode. The indexes are attached
  // afterwards by ABREARQ.
  closeArea(currentArea());
  return reopen(exclusive);
}

// Appends the first row of an empty directory list: the program directory.
void firstDirectoryRow(int number) {
  db::Table* t = areaTable(std::to_string(number));
  // Only an open, empty list gets the row.
  if (!t || t->recordCount() != 0) return;
  selectArea(std::to_string(number));
  if (!ADD_REC()) return;
  DataState& st = dataState();
  (void)t->put("DIRETOR", Value(withoutSeparator(st.ARQDEF)));
  // In list 26 the first row also carries the selection mark; list 36 gets none.
  if (number == 26) (void)t->put("SELEC", Value("S"));
  (void)t->unlockAll();
}

bool openReferenceSet() {
  DataState& st = dataState();
  for (int n : {21, 22, 23, 36, 26}) {
    const TableDef& def = *findTable(n);
    std::string key = def.indexes.empty() ? "" : std::string(def.indexes[0].key);
    // A failure stops the loop, leaving the tables opened before it open.
    if (!ABREARQ(std::to_string(n), false, st.ARQDEF + def.fileName(st.NUSU), key)) return false;
    if (n == 26 || n == 36) firstDirectoryRow(n);
  }
  st.out().closeProgress();
  db::setHideDeleted(true);
  st.out().freshProgress();
  return true;
}

}  // namespace

bool NETUSE(const std::string& file, bool exclusive, int seconds) {
  return openHere(file, exclusive, seconds).ok();
}

bool ABREARQ(const std::string& area, bool exclusive, const std::string& file,
             const std::string& key1, const std::string& key2, const std::string& name2In,
             const std::string& key3, const std::string& name3) {
  DataState& st = dataState();
  DataUi& ui = st.out();
  selectArea(area);
  // Selected and then closed, so the area is current and empty before the table is created or
  // opened.
  closeArea(area);
  const std::string name = upperTrim(file);
  if (st.MOS_MENS) ui.progress(std::string("Verificando o Arquivo ") + name);

  const std::string tableFile = tableFileOf(name);
  if (!fileThere(tableFile)) {
    if (st.MOS_MENS) ui.progress(tableFile + std::string(" näo localizado está sendo criado "_cp));
    int number = 0;
    // The area name as a number: "21" gives 21. Any non-digit makes the value negative, and later
    // digits keep it negative.
    for (char c : areaName(area)) number = c >= '0' && c <= '9' ? number * 10 + (c - '0') : -1;
    switch (createTable(number, tableFile)) {
      case Created::kCreated: break;
      case Created::kNoLayout: return true;  // reported by the creation; nothing open
      case Created::kFailed: return false;   // reported by the creation
    }
  }

  // Shared with buildIndexes: a 10-second wait, then the "not available" alert.
  std::function<bool(bool)> reopen = [&](bool excl) {
    if (openHere(name, excl, 10).ok()) return true;
    ui.alert(unavailable(name));
    return false;
  };
  if (!reopen(exclusive)) return false;
  // Without key1, no index is opened or built.
  if (key1.empty()) {
    ui.freshProgress();
    return true;
  }

  std::vector<IndexFile> files = {{name + ".NTX", key1}};
  std::string name2 = upperTrim(name2In);
  // The second index defaults to the table's path plus "B". A third index is used only when there
  // is a second: "C:\ZEL\ZEL909" gives ZEL909.NTX and ZEL909B.NTX.
  if (!key2.empty() && name2.empty()) name2 = name + "B";
  if (!name2.empty()) {
    files.push_back({name2 + ".NTX", key2});
    std::string n3 = upperTrim(name3);
    if (!n3.empty()) files.push_back({n3 + ".NTX", key3});
  }

  std::vector<bool> wanted(files.size());
  bool any = false;
  for (size_t i = 0; i < files.size(); ++i) {
    // REFAZ_IND rebuilds every index; otherwise only the missing files are built.
    wanted[i] = st.REFAZ_IND || !fileThere(files[i].ntx);
    any = any || wanted[i];
  }
  const bool packFirst = !fileThere(files[0].ntx);
  if (any && !buildIndexes(exclusive, files, wanted, packFirst, reopen)) return false;

  // An index is derived data: a damaged one is built again, once.
  for (int round = 0;; ++round) {
    db::Table* t = currentTable();
    t->clearIndexes();
    std::vector<bool> damaged(files.size());
    bool anyDamaged = false;
    for (size_t i = 0; i < files.size(); ++i) {
      Status s = t->attachIndex(st.host(files[i].ntx));
      // Corruption is tolerated only in round 0. In round 1 it reaches the alert below, so each
      // index is rebuilt at most once.
      if (s.isCorruption() && round == 0) {
        damaged[i] = anyDamaged = true;
        continue;
      }
      if (!s.ok()) {
        ui.alert(s.toString());
        return false;
      }
    }
    if (!anyDamaged) break;
    if (!buildIndexes(exclusive, files, damaged, false, reopen)) return false;
  }
  db::Table* t = currentTable();
  (void)t->setOrder(1);
  (void)t->goTop();
  ui.freshProgress();
  return true;
}

bool ABERTURA(int number, bool exclusive) {
  DataState& st = dataState();
  if (number == 0) {
    closeAllAreas();
    CORRECAO();
    return openReferenceSet();
  }
  if (number >= 1 && number <= 9) {
    // The file name for number 3 is LOCARQ + "ZEL309".
    const std::string file = st.LOCARQ + "ZEL" + std::to_string(number) + "09";
    const TableDef* def = findTable(number);
    // Table 9 needs three index keys in its definition: the register's indexes in files with no
    // suffix, "B" and "C".
    if (number == 9) {
      return ABREARQ("9", exclusive, file, std::string(def->indexes[0].key),
                     std::string(def->indexes[1].key), file + "B",
                     std::string(def->indexes[2].key), file + "C");
    }
    // 7 and 8 have no table: the creation reports it and nothing is opened.
    std::string key = def ? std::string(def->indexes[0].key) : "CPF+ATV_EXTER";
    return ABREARQ(std::to_string(number), exclusive, file, key);
  }
  switch (number) {
    case 26: {
      // The directory list takes the terminal number in its file name and has no index.
      bool ok = ABREARQ("26", exclusive, st.ARQDEF + findTable(26)->fileName(st.NUSU));
      if (ok) firstDirectoryRow(26);
      return ok;
    }
    case 41: case 42: case 43: case 44: case 56: case 57: case 60: {
      const TableDef& def = *findTable(number);
      std::string key = def.indexes.empty() ? "" : std::string(def.indexes[0].key);
      return ABREARQ(std::to_string(number), false, st.ARQDEF + std::string(def.file), key);
    }
    case 45:
      // Both the table and its .DBT file must exist; the help table is never created here.
      if (!fileThere(st.ARQDEF + "HELPATXT.DBF") || !fileThere(st.ARQDEF + "HELPATXT.DBT"))
        return false;
      return ABREARQ("45", false, st.ARQDEF + "HELPATXT", "UPPER(NOME)");
    default:
      return openReferenceSet();
  }
}

bool REC_LOCK(std::optional<double> seconds) {
  db::Table* t = currentTable();
  // With no table open, the wait gets InvalidArgument instead of a lock attempt.
  return waits::recordLock(
      [t] { return t ? t->lockRecord() : Status::InvalidArgument("no table open"); }, seconds,
      areaAlias(currentArea()));
}

bool FIL_LOCK(std::optional<double> seconds) {
  db::Table* t = currentTable();
  return waits::fileLock(
      [t] { return t ? t->lockFile() : Status::InvalidArgument("no table open"); }, seconds,
      "Aguardando arquivo ficar disponível"_cp);
}

bool ADD_REC(std::optional<double> seconds) {
  db::Table* t = currentTable();
  return waits::fileLock(
      [t] { return t ? t->appendBlank() : Status::InvalidArgument("no table open"); }, seconds,
      "Aguardando registro ficar disponível"_cp);
}

void tellNotStored() { waits::tellGaveUp(); }

namespace {

// The table file in `names` that index file `ntx` belongs to: the same name,
// or the name without the "B" or "C" of a second or third index.
std::string tableOfIndex(const std::vector<std::string>& names, const std::string& ntx) {
  // "ZEL909B.NTX" looks first for "ZEL909B.DBF", then for "ZEL909.DBF". The match ignores case and
  // returns the name as listed.
  std::string base = cp850Upper(std::string_view(ntx).substr(0, ntx.size() - 4));
  std::vector<std::string> wanted = {base + ".DBF"};
  if (base.size() > 1 && (base.back() == 'B' || base.back() == 'C'))
    wanted.push_back(base.substr(0, base.size() - 1) + ".DBF");
  for (const std::string& w : wanted)
    for (const std::string& n : names)
      if (cp850Upper(n) == w) return n;
  return {};
}

// A file that cannot be opened counts as not empty, so it is never removed.
bool emptyFile(db::Env& env, const std::string& path) {
  db::OpenOptions ro;
  ro.readOnly = true;
  auto f = env.open(path, ro);
  if (!f.ok()) return false;
  auto size = (*f)->size();
  return size.ok() && *size == 0;
}

}  // namespace

void NTX() {
  DataState& st = dataState();
  std::vector<std::string> dirs = {st.host(withoutSeparator(st.ROTA))};
  std::string program = st.host(withoutSeparator(st.ARQDEF));
  // The data directory first, then the program directory unless both map to the same host path.
  if (program != dirs[0]) dirs.push_back(program);
  db::Env& env = st.files();
  for (const auto& dir : dirs) {
    if (dir.empty()) continue;
    auto names = env.list(dir);
    if (!names.ok()) continue;
    for (const auto& n : *names) {
      if (n.size() < 4 || cp850Upper(std::string_view(n).substr(n.size() - 4)) != ".NTX") continue;
      const std::string path = dir + "/" + n;
      if (!emptyFile(env, path)) continue;
      // Another workstation may be building this very index: it goes only
      // while its table is ours alone. One left here is rebuilt when opened.
      const std::string table = tableOfIndex(*names, n);
      if (table.empty()) continue;
      auto held = db::Table::open(env, dir + "/" + table, db::OpenMode::kExclusive);
      if (!held.ok()) continue;
      // Checked again once the table is held, since another workstation may have finished the
      // index meanwhile. The hold ends with this iteration.
      if (emptyFile(env, path)) (void)env.remove(path);
    }
  }
}

void FECHA_PROV() {
  // Areas 11 to 18 hold a declaration's work copies.
  for (int a = 11; a <= 18; ++a) closeArea(std::to_string(a));
}

void FECHA_TODO() {
  for (int a = 1; a <= 8; ++a) closeArea(std::to_string(a));
  FECHA_PROV();
}

}  // namespace zel::data
