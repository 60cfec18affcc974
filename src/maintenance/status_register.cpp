/*
 * Shows a two-item box and loops on the user's choice. Item 1 runs the register's status list,
 * opening table 9 first if needed. Item 2 opens the status table and runs its list, then selects
 * area 9 again. A choice of 0 closes the window. lastItem outlives each call, so the box reopens
 * on the item used last.
 */
#include "maintenance/status_register.h"

#include <string>
#include <vector>

#include "data/areas.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "platform/db/table.h"
#include "platform/sys/cp850.h"
#include "records/editrur.h"
#include "screen/console.h"
#include "screen/messages.h"

namespace zel::maintenance {

namespace {

constexpr int kWindow = 5;
constexpr int kStatusTable = 44;

struct Item {
  std::string_view caption;
  std::string_view help;
};
const Item kItems[] = {
    {" Alterar situaçäo "_cp, "Modifica na declaraçäo a situaçäo (status) de acordo com o processamento"_cp},
    {" Cadastrar status ", "Cadastra ou altera a descriçäo do status"_cp},
};

int lastItem = 1;

void drawBox() {
  ScreenState& sc = screenState();
  // Columns 35 to 54 give 20 cells: 18 for a caption plus two side bars. Rows 7 to 12 give six
  // lines: top, blank, two items, blank, bottom.
  REDEFJAN(kWindow, sc.COR_TEL1, sc.COR_TEL2, sc.COR_TEL2, 7, 35, 12, 54, kWinPlain);
  ABREJAN(kWindow);
  const std::string c1(1, kColour1), c2(1, kColour2);
  const std::string side = std::string("│"_cp);
  const std::string rule(18, '\xC4');  // ─
  const std::string blank = side + std::string(18, ' ') + side;
  // The whole box is one string: frame, then a blank row, each caption between side bars, another
  // blank row and the bottom frame. c1 and c2 switch colour between captions and frame, and each
  // caption is exactly 18 cells, as the rule is.
  std::string text = c2 + std::string("┌"_cp) + rule + std::string("┐"_cp) + blank;
  for (const Item& it : kItems) text += side + c1 + std::string(it.caption) + c2 + side;
  text += blank + std::string("└"_cp) + rule + std::string("┘"_cp);
  ESCRJAN(kWindow, text);
}

int choose() {
  MessageState& ms = messageState();
  ms.POSVER = lastItem;
  ms.OPCOES = "AC";
  ms.MENSMENU.clear();
  for (const Item& it : kItems) ms.MENSMENU.emplace_back(it.help);
  const int chosen = ESC_OPCAO(kWindow, 2, 2, 18, 2, 0, true);
  // The shared options and help lines are emptied so later menus do not inherit them.
  ms.OPCOES.clear();
  ms.MENSMENU.clear();
  // A 0 leaves lastItem unchanged, so the next box still highlights the item chosen last.
  if (chosen != 0) lastItem = chosen;
  return chosen;
}

// The list shows the register in status order and leaves it in CPF order.
void assignStates() {
  // The table already open in area 9 is used if there is one, otherwise table 9 is opened; if
  // neither works nothing runs.
  if (!data::areaTable("9") && !data::ABERTURA(9)) return;
  (void)records::EDITA(21);
}

void editStates() {
  if (!data::ABERTURA(kStatusTable)) return;
  (void)records::EDITA(13);
  data::selectArea("9");
}

}  // namespace

void MUDA_STATUS() {
  drawBox();
  for (int chosen; (chosen = choose()) != 0;) {
    if (chosen == 1) assignStates();
    else editStates();
  }
  FECHAJAN(kWindow);
  (void)MENS();
}

}  // namespace zel::maintenance
