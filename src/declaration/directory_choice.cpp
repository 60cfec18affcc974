#include "declaration/directory_choice.h"

#include "data/areas.h"
#include "data/directories.h"
#include "data/lookup_lists.h"
#include "data/taxpayer_prompt.h"
#include "declaration/declaration_state.h"
#include "declaration/taxpayer_box.h"

namespace zel::declaration {

namespace {
constexpr const char* kListArea = "26";
constexpr const char* kRegisterArea = "9";
}  // namespace

// The list editor that edits the list itself is not here: the pick list
// serves to change directories, and leaves the rows as they are.
void chooseDataDirectory() {
  if (!data::areaTable(kListArea)) return;
  data::LookupState& ls = data::lookupState();
  const bool saved = ls.NAO_HLP;
  ls.NAO_HLP = true;
  ls.QUALHLP = "ORIGEM";
  ls.COD = Value(std::string());
  data::GERAL();
  ls.NAO_HLP = saved;
  const bool chosen = !ls.COD.text().empty();
  if (chosen) {
    data::selectArea(kListArea);
    (void)data::TROCASIM(1);
  }
  data::selectArea(kRegisterArea);
  if (!chosen) return;
  // The new register shows the taxpayer when it holds him, else its first row.
  if (!data::findInRegister(declarationState().CPF)) {
    if (db::Table* reg = data::areaTable(kRegisterArea)) (void)reg->goTop();
  }
  MOSTR_PAG(1);
}

}  // namespace zel::declaration
