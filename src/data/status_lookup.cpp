#include "data/status_lookup.h"

#include "data/areas.h"
#include "data/catalogue.h"
#include "data/data_state.h"
#include "data/lookup_lists.h"
#include "data/rotirur.h"
#include "platform/console/console.h"
#include "platform/db/table.h"

namespace zel::data {

namespace {

constexpr std::string_view kArea = "44";

// The status table, opened when it is not. A missing file is told by the
// opening once; list columns then stay blank without telling it again.
db::Table* statusTable(bool tellMissing) {
  if (db::Table* t = areaTable(kArea)) return t;
  DataState& st = dataState();
  const std::string file = st.ARQDEF + std::string(findTable(44)->file) + ".DBF";
  if (!tellMissing && !st.files().exists(st.host(file))) return nullptr;
  (void)ABERTURA(44);
  return areaTable(kArea);
}

// The row of `code` in the status table; false when it has none.
bool seekCode(db::Table& t, int code) {
  return code != 0 && t.seekValue(Value(code)).ok() && t.found();
}

std::string description(db::Table* t, int code) {
  std::string d;
  if (t && seekCode(*t, code)) d = t->text("DESCRICAO");
  d.resize(kStatusWidth, ' ');
  return d;
}

}  // namespace

std::string VE_STAT(int code, int mode, int top, int left) {
  const std::string before = currentArea();
  db::Table* t = statusTable(mode != 3);
  if (mode == 1 && t && !seekCode(*t, code)) {
    LookupState& ls = lookupState();
    const bool saved = ls.NAO_HLP;
    const std::string servedBefore = ls.QUALHLP;
    ls.NAO_HLP = true;
    ls.QUALHLP = "ESTATUS";
    ls.COD = Value();
    GERAL();
    if (ls.COD.isNumber()) code = static_cast<int>(ls.COD.number());
    ls.NAO_HLP = saved;
    ls.QUALHLP = servedBefore;
  }
  const std::string d = description(t, code);
  if (mode == 0 || mode == 1) console().sayKeepAttr(top + 3, left + 9, d);
  selectArea(before);
  return d;
}

}  // namespace zel::data
