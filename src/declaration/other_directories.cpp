/*
 * Walks the terminal's list of data directories in area "26" and switches into each usable one
 * with MUDADIR to look for the taxpayer in its register. A directory is skipped when its row is
 * deleted, its entry is blank, it is the current directory, or it has no ZEL909.DBF. On the first
 * match the list is put back on that row, TROCASIM runs from the list area, and the register is
 * left on the taxpayer in CPF order. When no directory matches, the directory the search started
 * from, also kept in DIRORIG, is switched back to.
 */
#include "declaration/other_directories.h"

#include "data/areas.h"
#include "data/data_state.h"
#include "data/directories.h"
#include "data/taxpayer_prompt.h"
#include "declaration/declaration_state.h"
#include "helpers/paths.h"
#include "helpers/system_helpers.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"

namespace zel::declaration {

namespace {

constexpr const char* kListArea = "26";
constexpr const char* kRegisterArea = "9";
constexpr int kNameOrder = 2;

// Both sides are upper-cased first, so two directories that differ only in letter case count as
// the same one.
bool sameDirectory(const std::string& a, const std::string& b) {
  return cp850Upper(a) == cp850Upper(b);
}

// The register now in area "9" holds the value: positioned on its row.
bool seekIn(const std::string& value, int order) {
  // Order 1 goes through findInRegister. Any other order seeks the trimmed value by name, then
  // puts CPF order back whether or not it was found.
  if (order == 1) return data::findInRegister(value);
  db::Table* reg = data::areaTable(kRegisterArea);
  if (!reg) return false;
  (void)reg->setOrder(kNameOrder);
  const bool found = reg->seek(trim(value), true).ok() && reg->found();
  (void)reg->setOrder(data::kCpfOrder);
  return found;
}

}  // namespace

bool BUSCA_OUTRO(std::string& value, int order, bool load) {
  data::DataState& ds = data::dataState();
  DeclarationState& d = declarationState();
  db::Table* list = data::areaTable(kListArea);
  const std::string origin = ds.LOCARQ;
  ds.DIRORIG = origin;
  if (list && list->goTop().ok()) {
    for (; !list->eof(); (void)list->skip(1)) {
      if (list->deleted()) continue;
      const std::string dir = data::storedDirectory(list->text("DIRETOR"));
      if (dir.empty()) continue;
      const std::string candidate = BAR_DIR(dir);
      if (sameDirectory(candidate, origin) || !LF_ISFILE(candidate + "ZEL909.DBF")) continue;
      // Remembered so that, on a match, the list can be left on this directory's row.
      const uint32_t row = list->recno();
      // A failed switch or a missed seek moves on to the next directory in the list.
      if (!data::MUDADIR(candidate) || !seekIn(value, order)) continue;
      db::Table* reg = data::areaTable(kRegisterArea);
      // Read before `value` and NOMECONTR may be overwritten, so that the taxpayer can be found
      // again after TROCASIM reopens the register.
      const std::string cpf = reg->text("CPF");
      if (load) {
        d.NOMECONTR = reg->text("NOMECONTR");
        value = order == 1 ? reg->text("CPF") : cp850Upper(reg->text("NOMECONTR"));
      }
      (void)list->goTo(row);
      data::selectArea(kListArea);
      (void)data::TROCASIM(load ? 1 : 0);
      data::selectArea(kRegisterArea);
      // The new register is open afresh: back on the taxpayer, in CPF order.
      (void)data::findInRegister(cpf);
      return true;
    }
  }
  (void)data::MUDADIR(origin);
  // With load, NOMECONTR becomes 47 blanks.
  if (load) d.NOMECONTR = std::string(47, ' ');
  if (db::Table* reg = data::areaTable(kRegisterArea)) (void)reg->setOrder(data::kCpfOrder);
  data::selectArea(kRegisterArea);
  return false;
}

}  // namespace zel::declaration
