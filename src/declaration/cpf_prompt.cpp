#include "declaration/cpf_prompt.h"

#include <string>
#include <vector>

#include "data/areas.h"
#include "data/data_state.h"
#include "data/taxpayer_prompt.h"
#include "declaration/declaration_state.h"
#include "declaration/declaration_store.h"
#include "declaration/other_directories.h"
#include "declaration/prompt_keys.h"
#include "declaration/screen_layouts.h"
#include "declaration/taxpayer_box.h"
#include "platform/console/console.h"
#include "platform/sys/cp850.h"
#include "screen/calculator.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

constexpr const char* kRegisterArea = "9";

// The CPF field and the box's corner, on the screen.
constexpr int kCpfRow = 17, kCpfCol = 6;
constexpr int kBoxTop = 16, kBoxLeft = 4;

// Where the box names the current data directory.
constexpr int kDirectoryRow = 19, kDirectoryCol = 20;
constexpr size_t kDirectoryBlank = 55;

// The box, filled from the register's current row; after a close, from
// the row of the taxpayer just closed, or from the working values when the
// register does not hold him (a new taxpayer left without saving).
void showBox(bool afterClose) {
  data::selectArea(kRegisterArea);
  MTELA3();
  const bool fromRow = !afterClose || data::findInRegister(declarationState().CPF);
  MOSTR_PAG(fromRow ? 1 : 2);
}

// What the prompt says to do next.
enum class Chosen { kRegistered, kNew, kNone };

Chosen askPrompt() {
  shell::ShellState& st = shell::shellState();
  data::TaxpayerPrompt p;
  p.row = kCpfRow;
  p.col = kCpfCol;
  p.boxTop = kBoxTop;
  p.boxLeft = kBoxLeft;
  p.show = [] { MOSTR_PAG(2); };
  p.recovering = [] { return shell::shellState().LRECUPERA; };
  bindPromptKeys();
  (void)MENS(0, promptLegend());
  const data::PromptOutcome out = data::GET_CODIGO(p);
  unbindPromptKeys();
  if (out == data::PromptOutcome::kLeft) return Chosen::kNone;
  if (out == data::PromptOutcome::kInRegister) {
    if (!st.LRECUPERA) MOSTR_PAG(1);
    return Chosen::kRegistered;
  }
  // A recovered declaration of a CPF no register holds comes back as a new
  // taxpayer with the recovered lists.
  if (st.LRECUPERA) return Chosen::kNew;
  DeclarationState& d = declarationState();
  if (BUSCA_OUTRO(d.CPF, 1, true)) {
    console().sayKeepAttr(kDirectoryRow, kDirectoryCol, std::string(kDirectoryBlank, ' '));
    MOSTR_PAG(2);
    return Chosen::kRegistered;
  }
  const std::vector<std::string> question = {
      std::string(" Esse Contribuinte näo está cadastrado  "_cp),
      std::string("em nenhuma das Pastas indicadas. Inclui?"_cp)};
  return AVISOSN(question, 2) == "S" ? Chosen::kNew : Chosen::kNone;
}

}  // namespace

Choice chooseTaxpayer(bool afterClose) {
  shell::ShellState& st = shell::shellState();
  for (;;) {
    st.TELA = 1;
    declarationState().TELANT = 0;
    st.LRECUPERA = false;
    showBox(afterClose);
    const Chosen c = askPrompt();
    if (c == Chosen::kNone) return Choice::kEnded;
    if (INIC_VAR(c == Chosen::kRegistered) != StoreOutcome::kDone) continue;
    // Each declaration starts with the calculator's memory empty and its
    // window in its first place.
    resetCalculatorState();
    st.ULT_CPF = declarationState().CPF;
    // Closed now: left open, what lay under it (the banner) would come back
    // beside the smaller screens, which reopen the same window.
    FECHAJAN(kScreenWindow);
    return Choice::kLoaded;
  }
}

}  // namespace zel::declaration
