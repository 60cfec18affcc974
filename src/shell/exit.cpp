// The two exits: Terminar (16) and Sair (71).
#include <string>
#include <vector>

#include "data/areas.h"
#include "data/data_state.h"
#include "maintenance/opcrur.h"
#include "platform/sys/cp850.h"
#include "shell/comum.h"
#include "shell/prompts.h"
#include "shell/shell_state.h"
#include "shell/stored_settings.h"
#include "shell/zel2009.h"

namespace zel::shell {

namespace {

// The terminal's choices into its CONFIG row; true when they were written.
bool storeTerminalChoices() {
  const ShellState& st = shellState();
  const data::DataState& ds = data::dataState();
  std::vector<data::FieldValue> values = {{"ROTATIVID", Value(ds.ROTATIVID)},
                                          {"ULT_CPF", Value(st.ULT_CPF)},
                                          {"DIRTRAB", Value(ds.DIRTRAB)}};
  // The print-choice fields are added after the three fixed ones, so all of them go into the
  // terminal's row in one write.
  for (auto& v : printChoiceValues(st)) values.push_back(std::move(v));
  return storeTerminalRow(values);
}

}  // namespace

// Id 71 asks for confirmation first and returns false when it is refused, leaving every area open.
// Id 16 exits without asking and also runs the reorganisation. Any other id takes the path of 16
// without the reorganisation.
bool ROTSAIDA(int id) {
  if (id == 71 && !askSimNao(" Confirma saída do sistema"_cp)) return false;
  data::closeAllAreas();
  if (!storeTerminalChoices())
    alertOk(std::string("ATENÇAO! As opçöes do terminal "_cp) + data::dataState().NUSU +
            std::string(" näo foram gravadas:;diretórios, último CPF e seleçäo de impressäo."_cp));
  // Closed again after the store, so anything the store opened is shut before the reorganisation
  // or the end.
  data::closeAllAreas();
  if (id == 16) {
    progressBox("Encerrando...");
    // MOS_MENS is set before REORG runs. REORG's result is ignored, so a failed reorganisation
    // does not stop the exit.
    data::dataState().MOS_MENS = true;
    (void)maintenance::REORG(trim(data::dataState().ROTATIVID), 3);
    closeProgress();
  }
  // menuLoop checks this flag, so the loop stops once the current bar.run returns.
  shellState().ending = true;
  return true;
}

}  // namespace zel::shell
