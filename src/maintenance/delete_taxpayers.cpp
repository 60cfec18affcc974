#include "maintenance/delete_taxpayers.h"

#include <string>
#include <vector>

#include "data/areas.h"
#include "data/data_state.h"
#include "data/directories.h"
#include "data/rotirur.h"
#include "helpers/paths.h"
#include "maintenance/data_tables.h"
#include "maintenance/held_tables.h"
#include "platform/db/table.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "records/editrur.h"
#include "screen/messages.h"

namespace zel::maintenance {

namespace {

constexpr int kMarkingList = 19;

// Marks deleted every record of `t` whose CPF is one of `cpfs`.
Status markOwned(db::Table& t, const std::set<std::string>& cpfs) {
  Status s = t.setOrder(0);
  for (s = s.ok() ? t.goTop() : s; s.ok() && !t.eof(); s = t.skip(1)) {
    if (!t.deleted() && cpfs.count(trim(t.text("CPF"))) != 0) s = t.markDeleted();
    if (!s.ok()) break;
  }
  return s;
}

// Blank marks on every row, under the register's file lock.
bool clearMarks(db::Table& reg) {
  if (!data::FIL_LOCK()) return false;
  for (Status s = reg.goTop(); s.ok() && !reg.eof(); s = reg.skip(1)) {
    if (!reg.text("IMPRE").empty()) (void)reg.put("IMPRE", Value(""));
  }
  (void)reg.unlockAll();
  return true;
}

std::set<std::string> markedCpfs(db::Table& reg) {
  std::set<std::string> cpfs;
  for (Status s = reg.goTop(); s.ok() && !reg.eof(); s = reg.skip(1))
    if (trim(reg.text("IMPRE")) == "S") cpfs.insert(trim(reg.text("CPF")));
  return cpfs;
}

bool confirmed(size_t count) {
  const std::string question = std::string("Confirma a Exclusäo de "_cp) + std::to_string(count) +
                               " contribuinte" + (count > 1 ? "s" : "") + " (S/N)?";
  return MENS(12, question, 18, "C", 1, "SN") == "S";
}

}  // namespace

Status deleteTaxpayers(const std::string& dir, const std::set<std::string>& cpfs,
                       std::string* missing) {
  const std::vector<DataTable> tables = dataTables(dir);
  std::vector<std::string> files;
  for (const DataTable& d : tables) files.push_back(d.file);
  HeldTables held;
  if (!held.hold(files, missing)) return Status::Locked("table held elsewhere");
  data::DataState& st = data::dataState();
  // Each table is whole at every moment: its rows are marked, then the
  // table packed. The register goes last, so a taxpayer interrupted midway
  // is still listed and his deletion can be run again.
  for (size_t i = 0; i < tables.size(); ++i) {
    db::Table* t = held.at(i);
    if (!t) continue;
    st.out().progress("Excluindo os dados...");
    Status s = markOwned(*t, cpfs);
    if (s.ok()) s = t->flush();
    if (s.ok()) s = packAndIndex(*t, tables[i]);
    if (!s.ok()) {
      if (missing) *missing = tables[i].file;
      return s;
    }
  }
  st.out().closeProgress();
  return held.release();
}

void EXCLUIR() {
  data::DataState& st = data::dataState();
  const std::string dir = BAR_DIR(trim(st.ROTATIVID));
  if (!data::MUDADIR(dir)) return;
  db::Table* reg = data::areaTable("9");
  if (!reg) return;
  data::selectArea("9");
  (void)reg->setOrder(1);
  if (!clearMarks(*reg)) return;
  (void)reg->goTop();
  if (reg->eof()) {
    (void)MENS(11, " Näo há registro para ser selecionado "_cp);
    return;
  }
  (void)records::EDITA(kMarkingList);
  (void)MENS();
  // The marks are shared with the other terminals' selections: what is
  // deleted is what this list showed marked when the user confirmed.
  reg = data::areaTable("9");
  if (!reg) return;
  const std::set<std::string> cpfs = markedCpfs(*reg);
  if (cpfs.empty() || !confirmed(cpfs.size())) return;
  data::closeArea("9");
  std::string missing;
  Status s = deleteTaxpayers(dir, cpfs, &missing);
  if (!s.ok()) {
    st.out().closeProgress();
    st.out().alert(s.code() == StatusCode::kLocked || s.code() == StatusCode::kNotSupported
                       ? missing + std::string(".DBF näo está disponivel "_cp)
                       : missing + ": " + s.toString());
  }
  db::setHideDeleted(true);
  if (s.ok() && data::directoryLinks().setCpf) data::directoryLinks().setCpf("");
  (void)data::MUDADIR(dir);
  (void)MENS();
}

}  // namespace zel::maintenance
