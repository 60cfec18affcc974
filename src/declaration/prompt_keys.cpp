#include "declaration/prompt_keys.h"

#include <string_view>

#include "data/areas.h"
#include "data/lookup_lists.h"
#include "data/taxpayer_prompt.h"
#include "declaration/declaration_state.h"
#include "declaration/declaration_store.h"
#include "declaration/directory_choice.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/cp850.h"
#include "platform/ui/form_reader.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

// F1: the taxpayer list in CPF order.
void pickInCpfOrder() {
  if (db::Table* reg = data::areaTable("9")) (void)reg->setOrder(data::kCpfOrder);
  data::GERAL();
}

// F4: the declaration left in this terminal's work copies, when this
// command may reopen it; otherwise the user is told why and the prompt
// goes on.
void recoverLast() {
  const Recoverable r = recoverableDeclaration();
  if (!r.ok) {
    // The box reads its own keys: the prompt's would open lists over it.
    unbindPromptKeys();
    (void)AVISOSN(r.refusal, 0);
    bindPromptKeys();
    return;
  }
  declarationState().CPF = r.CPF;
  shell::shellState().LRECUPERA = true;
  if (FormReader* prompt = FormReader::active()) prompt->endRead();
}

struct PromptKey {
  int key;
  std::string_view legend;
  void (*action)();
};

const PromptKey kPromptKeys[] = {
    {key::kF1, "F1 CPF", pickInCpfOrder},
    {key::kF2, "F2 Nome", data::GERAL1},
    {key::kF3, "F3 Status", data::GERAL4},
    {key::kF4, "F4 Ultima declaraçäo"_cp, recoverLast},
    {key::kF7, "F7 Pastas", chooseDataDirectory},
    {key::kF11, "F11 Pendências"_cp, data::MOS_PEND},
};

}  // namespace

std::string promptLegend() {
  std::string legend;
  for (const PromptKey& k : kPromptKeys) {
    if (!legend.empty()) legend += ' ';
    legend += k.legend;
  }
  return legend;
}

void bindPromptKeys() {
  for (const PromptKey& k : kPromptKeys)
    console().bindKey(k.key, [action = k.action](const ReadContext&) { action(); });
}

void unbindPromptKeys() {
  for (const PromptKey& k : kPromptKeys) console().unbindKey(k.key);
}

}  // namespace zel::declaration
