// The menu bar and its dispatcher.
#include <string>

#include "data/areas.h"
#include "data/data_state.h"
#include "data/directories.h"
#include "data/rotirur.h"
#include "declaration/declara.h"
#include "declaration/screen_hooks.h"
#include "helpers/system_helpers.h"
#include "maintenance/delete_taxpayers.h"
#include "maintenance/reindex.h"
#include "maintenance/status_register.h"
#include "platform/sys/cp850.h"
#include "printing/print_command.h"
#include "records/editrur.h"
#include "screen/messages.h"
#include "shell/comum.h"
#include "shell/menu_tree.h"
#include "shell/print_selection.h"
#include "shell/prompts.h"
#include "shell/shell_state.h"
#include "shell/zel2009.h"

namespace zel::shell {

namespace {

// What the commands not built yet are called in their notice.
std::string_view commandName(int id) {
  switch (id) {
    case 22: return "A transferência de dados"_cp;
    case 29: return "A mudança de CPF"_cp;
    case 30: return "A cópia de declaraçäo"_cp;
    case 31: return "A exportaçäo de arquivos"_cp;
    case 52: return "A impressäo Nao DOS"_cp;
    case 61: return "A cópia de segurança"_cp;
    case 62: return "A recuperaçäo da cópia"_cp;
    default: return "Esta opçäo"_cp;
  }
}

// Ids 11 and 12: the declarations of the activity in Brazil and abroad.
// The screens draw the opening banner again when a declaration closes.
void openDeclarations(int id) {
  shellState().CTIPOATV = id == 12 ? "X" : " ";
  declaration::screenHooks().banner = drawBanner;
  declaration::DECLARA(id);
}

// Id 52: the print file of the non-DOS printer.
void printNonDosFile() {
  std::string file = data::dataState().LOCTRAB + "NAO-DOS.TXT";
  if (!LF_ISFILE(file)) {
    alertOk("Selecione a impressora Nao DOS antes");
    return;
  }
  notAvailable(commandName(52));
}

}  // namespace

int menuPositionOf(int id) {
  int first = id / 10;
  return first > 2 ? first - 1 : first;
}

void CREATEMAINMENU(MenuBar& bar) {
  bar.setColours(shellState().CORMENU);
  for (const MenuTitle& title : menuTree()) {
    PullDown& p = bar.addMenu(std::string(title.title));
    for (const MenuEntry& e : title.entries) {
      if (e.id == 0) {
        p.addSeparator();
        continue;
      }
      std::string caption = e.caption.empty() ? printCaption(e.id) : std::string(e.caption);
      p.add(caption, e.shortcut, std::string(e.status), e.id, [](MenuItem& it) { MENUSELECT(it); });
    }
  }
}

void MENUSELECT(MenuItem& item) {
  ShellState& st = shellState();
  const int id = item.id;
  st.OPCAO_1 = id;
  st.NPOSMENU = menuPositionOf(id);
  if (id >= 21 && id <= 36) {
    (void)data::ABERTURA(43);
    (void)data::ABERTURA(42);
    (void)seekTerminalRow("42");
  }
  switch (id) {
    case 11:
    case 12:
      openDeclarations(id);
      break;
    case 16:
    case 71:
      (void)ROTSAIDA(id);
      break;
    case 13:
    case 14:
      (void)records::runDirectoryList(id == 13 ? 14 : 15);
      // A directory chosen in the list brought its register.
      data::selectArea("9");
      break;
    case 21:
      data::SELAREA();
      break;
    case 25:
      colourDialog();
      break;
    case 26:
      TIP_GRAV();
      break;
    case 15:
      maintenance::EXCLUIR();
      break;
    case 27:
      maintenance::MUDA_STATUS();
      break;
    case 28:
      maintenance::REINDEXA();
      break;
    case 32:
      VALOR_DOLAR();
      break;
    case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48:
      messageState().MENSMENU.clear();
      (void)SELITEMIMP(id);
      // One choice may change what the others allow: every caption shows
      // the choices as stored.
      if (st.bar) refreshPrintCaptions(*st.bar);
      break;
    case 51:
      printing::SELECIONA();
      break;
    case 52:
      printNonDosFile();
      break;
    default:
      notAvailable(commandName(id));
      break;
  }
}

}  // namespace zel::shell
