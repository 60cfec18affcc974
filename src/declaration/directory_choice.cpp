#include "declaration/directory_choice.h"

#include "data/areas.h"
#include "data/directories.h"
#include "data/data_state.h"
#include "data/taxpayer_prompt.h"
#include "declaration/declaration_state.h"
#include "declaration/lists.h"
#include "declaration/taxpayer_box.h"

namespace zel::declaration {

namespace {
constexpr const char* kListArea = "26";
constexpr const char* kRegisterArea = "9";
}  // namespace

void chooseDataDirectory() {
  if (!data::areaTable(kListArea)) return;
  const std::string before = data::dataState().LOCARQ;
  (void)runList(kDirectoryList);
  data::selectArea(kRegisterArea);
  if (data::dataState().LOCARQ == before) return;
  // The new register shows the taxpayer when it holds him, else its first row.
  if (!data::findInRegister(declarationState().CPF)) {
    if (db::Table* reg = data::areaTable(kRegisterArea)) (void)reg->goTop();
  }
  MOSTR_PAG(1);
}

}  // namespace zel::declaration
