#include "maintenance/opcrur.h"

#include <string>
#include <vector>

#include "data/areas.h"
#include "data/catalogue.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "data/waits.h"
#include "helpers/paths.h"
#include "maintenance/data_tables.h"
#include "platform/db/bulk.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"

namespace zel::maintenance {

namespace {

bool exists(const std::string& dosPath) {
  data::DataState& st = data::dataState();
  return st.files().exists(st.host(dosPath));
}

// Opens a table as its users do; a missing one is created with its indexes.
bool openShared(const DataTable& d) {
  auto key = [&](size_t i) { return i < d.indexes.size() ? d.indexes[i].second : std::string(); };
  auto name = [&](size_t i) { return i < d.indexes.size() ? d.indexes[i].first : std::string(); };
  return data::ABREARQ(d.area, false, d.file, key(0), key(1), name(1), key(2), name(2));
}

// Removes index files of a table held exclusive.
void removeIndexes(const std::vector<std::string>& ntxFiles) {
  data::DataState& st = data::dataState();
  for (const std::string& ntx : ntxFiles)
    if (exists(ntx)) (void)st.files().remove(st.host(ntx));
}

enum class Outcome { kDone, kHeld, kFailed };

// Packs a data table and builds its indexes afresh, holding it exclusive
// throughout; a table another workstation has open is left as it is.
Outcome reorganise(const DataTable& d) {
  data::DataState& st = data::dataState();
  if (!exists(d.file + ".DBF")) {
    const bool ok = openShared(d);
    data::closeArea(d.area);
    return ok ? Outcome::kDone : Outcome::kFailed;
  }
  data::selectArea(d.area);
  if (!data::NETUSE(d.file, true, 1)) return Outcome::kHeld;
  Status s = packAndIndex(*data::currentTable(), d);
  data::closeArea(d.area);
  if (s.ok()) return Outcome::kDone;
  st.out().alert(s.toString());
  return Outcome::kFailed;
}

// The program-directory tables, packed in this order.
constexpr std::string_view kProgramTables[] = {"AUXABENS", "AUXCAIXA", "CODABENS", "CODDIVI",
                                               "BANCOS",   "CORES",    "DESPESA",  "PROF",
                                               "CONFIMP",  "CONFIG",   "HELPATXT"};

// An area no table number uses: everything else is closed meanwhile anyway.
constexpr std::string_view kPackArea = "99";

// Packs the program-directory tables up to the first one missing and
// removes their indexes, so that the next open builds them. Returns the
// names of those another workstation held.
std::vector<std::string> packProgramTables() {
  data::DataState& st = data::dataState();
  std::vector<std::string> held;
  for (std::string_view name : kProgramTables) {
    const std::string base = st.ARQDEF + std::string(name);
    if (!exists(base + ".DBF")) break;
    data::selectArea(kPackArea);
    if (!data::NETUSE(base, true, 5)) {
      held.emplace_back(name);
      continue;
    }
    removeIndexes({base + ".NTX"});
    Status s = db::pack(*data::currentTable());
    if (!s.ok()) st.out().alert(s.toString());
    data::closeArea(kPackArea);
  }
  return held;
}

std::string fileName(const std::string& dosPath) {
  size_t p = dosPath.find_last_of('\\');
  return p == std::string::npos ? dosPath : dosPath.substr(p + 1);
}

void tellHeld(const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : " ") + n;
  data::dataState().out().alert(
      std::string("Arquivos em uso em outro terminal;näo foram reorganizados agora:;"_cp) + list +
      std::string(";Seräo reorganizados numa próxima vez."_cp));
}

// Time another workstation gets to let go of a table before it is left for
// a later reorganisation: short, so that leaving the program stays prompt.
constexpr int kSecondChanceMs = 1000;

}  // namespace

bool REORG(std::string_view directory, int mode) {
  data::DataState& st = data::dataState();
  st.MOS_MENS = mode == 4;
  const std::string dir = BAR_DIR(trim(directory));
  bool ok = true;
  const std::vector<DataTable> tables = dataTables(dir);
  std::vector<const DataTable*> held;
  for (const DataTable& d : tables) {
    Outcome o = reorganise(d);
    if (o == Outcome::kHeld) held.push_back(&d);
    ok = ok && o != Outcome::kFailed;
  }
  std::vector<std::string> left;
  if (!held.empty()) {
    data::waits::pause(kSecondChanceMs, false);
    for (const DataTable* d : held) {
      Outcome o = reorganise(*d);
      if (o == Outcome::kHeld) left.push_back(fileName(d->file));
      ok = ok && o != Outcome::kFailed;
    }
  }
  if (mode == 1) ok = openShared(tables.back()) && ok;
  if (mode != 1) data::closeAllAreas();
  if (mode == 4) {
    for (std::string& name : packProgramTables()) left.push_back(std::move(name));
  }
  tellHeld(left);
  return ok && left.empty();
}

}  // namespace zel::maintenance
