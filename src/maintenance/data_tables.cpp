/*
 * Lists the seven tables of a data directory, each with its area and index files, and rebuilds one
 * of them. packAndIndex deletes the old index files, packs the table and then builds every index
 * afresh.
 */
#include "maintenance/data_tables.h"

#include "data/catalogue.h"
#include "data/data_state.h"
#include "platform/db/bulk.h"

namespace zel::maintenance {

std::vector<DataTable> dataTables(const std::string& dir) {
  std::vector<DataTable> tables;
  for (int n = 1; n <= 6; ++n) {
    // For example, a `dir` of "X\" and n=3 give "X\ZEL309".
    const std::string file = dir + "ZEL" + std::to_string(n) + "09";
    // Every declaration table, the cash book too, is indexed on its owner.
    tables.push_back({n, std::to_string(n), file, {{file, std::string(data::kCashBookKeyPlain)}}});
  }
  const std::string reg = dir + "ZEL909";
  const data::TableDef* def = data::findTable(9);
  // The register's three index files are ZEL909, ZEL909B and ZEL909C, with keys taken in order
  // from catalogue table 9.
  tables.push_back({9, "9", reg,
                    {{reg, std::string(def->indexes[0].key)},
                     {reg + "B", std::string(def->indexes[1].key)},
                     {reg + "C", std::string(def->indexes[2].key)}}});
  return tables;
}

Status packAndIndex(db::Table& t, const DataTable& d) {
  data::DataState& st = data::dataState();
  for (const auto& ix : d.indexes) {
    const std::string ntx = st.host(ix.first + ".NTX");
    // A failed remove is ignored here.
    if (st.files().exists(ntx)) (void)st.files().remove(ntx);
  }
  Status s = db::pack(t);
  // Building stops at the first failing index; the indexes already built stay on disk. Progress is
  // shown only when MOS_MENS is set.
  for (size_t i = 0; s.ok() && i < d.indexes.size(); ++i) {
    if (st.MOS_MENS) st.out().progress(std::string("Criando o indice ") + d.indexes[i].first + ".ntx");
    s = t.createIndex(st.host(d.indexes[i].first + ".NTX"), d.indexes[i].second);
  }
  return s;
}

}  // namespace zel::maintenance
