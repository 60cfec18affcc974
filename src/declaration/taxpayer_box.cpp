/*
 * Fills the taxpayer box: MOSTR_PAG can first refresh CPF and NOMECONTR from the register's
 * current row. It then writes the masked CPF, the name, the current data directory and DIRDOVU on
 * fixed rows.
 */
#include "declaration/taxpayer_box.h"

#include <string>

#include "data/areas.h"
#include "data/data_state.h"
#include "declaration/declaration_state.h"
#include "platform/console/console.h"
#include "platform/ui/mask.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

constexpr const char* kRegisterArea = "9";
// The values stand from column 22 to the box's right edge.
constexpr int kValueCol = 22;
constexpr size_t kValueWidth = 53;

// Padding to 53 columns makes a short value overwrite any longer one left in the box.
void put(int row, int col, std::string text) {
  text.resize(kValueWidth, ' ');
  console().sayKeepAttr(row, col, text);
}

}  // namespace

void MOSTR_PAG(int mode) {
  DeclarationState& d = declarationState();
  if (mode == 1 && !shell::shellState().LRECUPERA) {
    data::selectArea(kRegisterArea);
    db::Table* t = data::currentTable();
    // An empty area or end of file keeps the previous values.
    if (t && !t->eof()) {
      d.CPF = t->text("CPF");
      d.NOMECONTR = t->text("NOMECONTR");
    }
  }
  console().sayKeepAttr(17, 6, transform(Value(d.CPF), "@R 999.999.999-99"));
  put(17, kValueCol, d.NOMECONTR);
  put(19, kValueCol, data::dataState().LOCARQ);
  put(21, kValueCol, d.DIRDOVU);
}

}  // namespace zel::declaration
