// The print choices of the Selecao menu (ids 41 to 48).
#include <algorithm>
#include <string>

#include "platform/sys/cp850.h"
#include "screen/console.h"
#include "shell/comum.h"
#include "shell/menu_tree.h"
#include "shell/print_selection.h"
#include "shell/prompts.h"
#include "shell/shell_state.h"
#include "shell/stored_settings.h"
#include "shell/zel2009.h"

namespace zel::shell {

namespace {

// One selectable list: the entries shown, the hot-key letters, one status-line text per entry, and
// the ShellState member that holds the 1-based choice.
struct ChoiceList {
  const std::vector<std::string>* entries;
  std::string_view hot;
  std::vector<std::string> status;
  // A pointer to member, so one list reads and writes its choice through st.*choice on any
  // ShellState, including a copy.
  int ShellState::*choice;
};

// opc is the item number, id minus 40; any value other than 1 to 4 gives the activity list. Lists
// 2 and 3 depend on AQUEIMP: with 1 they are the model and page lists, otherwise single-entry
// lists.
ChoiceList listFor(int opc, ShellState& st) {
  switch (opc) {
    case 1:
      return {&st.ALISTIMP, "ALN",
              {std::string("Impressäo da Declaraçäo da atividade RURAL"_cp),
               std::string("Impressäo do Livro Caixa"_cp),
               std::string("Impressäo das Anotaçöes especiais "_cp)},
              &ShellState::AQUEIMP};
    case 2:
      // Both paper lists share AQUEMOD. A choice made under one kind is therefore kept when
      // AQUEIMP changes, and normalisePrintChoices then clamps it.
      return {st.AQUEIMP == 1 ? &st.NOMEMOD : &st.NOMECONT, "CR",
              {std::string("Impressäo no formulário branco comum"_cp)}, &ShellState::AQUEMOD};
    case 3:
      if (st.AQUEIMP == 1)
        return {&st.NOMEPAGR, "T12",
                {std::string("Imprime Todas páginas"_cp), std::string("Imprime só a página 1"_cp),
                 std::string("Imprime só a página 2"_cp)},
                &ShellState::AQUEPAG};
      return {&st.NOMEUNI, "F", {std::string("Imprime em formulário branco"_cp)}, &ShellState::AQUEPAG};
    case 4:
      return {&st.NOMECON, "IVT",
              {"Permite a selecionar apenas um contribuinte",
               std::string("Seleciona vários contribuintes de uma lista apresentada"_cp),
               std::string("Imprime todo o cadastro do diretório atual"_cp)},
              &ShellState::AQUECON};
    default:
      return {&st.NOMEATV, "BE",
              {std::string("Imprime a declaração com a atividade no Brasil"_cp),
               std::string("Imprime a declaração com a atividade no Exterior"_cp)},
              &ShellState::ATVQUAL};
  }
}

// Entry `n` (1-based) of a list, clamped to the list.
const std::string& entryOf(const std::vector<std::string>& list, int n) {
  static const std::string kNone;
  if (list.empty()) return kNone;
  // Out-of-range numbers are clamped: 0 gives the first entry, and 5 in a three-entry list gives
  // the third. An empty list gives a static empty string, so the returned reference stays valid.
  return list[static_cast<size_t>(std::clamp(n, 1, static_cast<int>(list.size())) - 1)];
}

std::string chooseFromList(int opc) {
  ShellState& st = shellState();
  ChoiceList l = listFor(opc, st);
  const auto& entries = *l.entries;
  const int n = static_cast<int>(entries.size());
  // The width comes from the first entry only, which relies on the entries of one list sharing a
  // width. The frame spans rows 4 to 4+n+1, with one row per entry inside.
  const int width = entries.empty() ? 1 : static_cast<int>(entries[0].size());
  ScreenState& sc = screenState();
  REDEFJAN(4, sc.COR_TEL1, sc.COR_TEL2, sc.COR_TEL2, 4, 48, 4 + n + 1, 48 + width + 1, kWinFramed);
  ABREJAN(4);
  std::string listText;
  for (const auto& e : entries) listText += e;
  ESCRJAN(4, listText);
  // The bar starts on the current choice. A result of 0 means it was left without a choice, so
  // nothing is stored and the result is empty.
  const int chosen = choiceBar(4, n, 1, width, 0, st.*l.choice, l.hot, l.status);
  messageLine("");
  std::string text;
  if (chosen != 0) {
    // The five choices as they would be, stored at once; the settings take
    // them only when they were written, and then hold what the row holds.
    ShellState wanted = st;
    wanted.*l.choice = chosen;
    // A new AQUEIMP changes the allowed paper and page ranges. With the default AQUEIT3 of
    // {3,1,1}, moving from kind 1 to kind 2 clamps an AQUEPAG of 3 to 1.
    normalisePrintChoices(wanted);
    if (storeTerminalRow(printChoiceValues(wanted))) {
      for (const PrintChoiceField& f : printChoiceFields()) st.*f.member = wanted.*f.member;
      // The entry text, the new caption text, is returned only after a successful write. An empty
      // result tells the caller nothing changed.
      text = entries[static_cast<size_t>(chosen - 1)];
    }
    // This runs after a failed write too, so st is refreshed from the row either way.
    readPrintChoices(st);
  }
  FECHAJAN(4);
  return text;
}

// MOSIMP and MOSTEL hold their answers in this S or N form.
std::string SimNao(bool yes) { return yes ? "S" : "N"; }

}  // namespace

void normalisePrintChoices(ShellState& st) {
  // A row written by hand or by an older version may hold 0 or too much.
  st.AQUEIMP = std::clamp(st.AQUEIMP, 1, static_cast<int>(st.ALISTIMP.size()));
  st.AQUECON = std::clamp(st.AQUECON, 1, static_cast<int>(st.NOMECON.size()));
  st.ATVQUAL = std::clamp(st.ATVQUAL, 1, static_cast<int>(st.NOMEATV.size()));
  // The paper and the pages allowed depend on what is printed.
  const size_t kind = static_cast<size_t>(st.AQUEIMP - 1);
  st.AQUEMOD = std::clamp(st.AQUEMOD, 1, st.AQUEIT2[kind]);
  st.AQUEPAG = std::clamp(st.AQUEPAG, 1, st.AQUEIT3[kind]);
}

// Only menu-tree entries with an id and no fixed caption take their caption from printCaption. An
// id the bar does not hold is skipped.
void refreshPrintCaptions(MenuBar& bar) {
  for (const MenuTitle& title : menuTree())
    for (const MenuEntry& e : title.entries)
      if (e.id != 0 && e.caption.empty())
        if (MenuItem* item = bar.findItem(e.id)) item->caption = printCaption(e.id);
}

std::string printCaption(int id) {
  ShellState& st = shellState();
  switch (id) {
    case 41: return "&1-" + entryOf(st.ALISTIMP, st.AQUEIMP);
    // Under kind 1, items 42 and 43 show the chosen model and page. Otherwise they show the first
    // entry of the single-entry lists, whatever AQUEMOD and AQUEPAG hold.
    case 42: return "&2-" + (st.AQUEIMP == 1 ? entryOf(st.NOMEMOD, st.AQUEMOD) : entryOf(st.NOMECONT, 1));
    case 43: return "&3-" + (st.AQUEIMP == 1 ? entryOf(st.NOMEPAGR, st.AQUEPAG) : entryOf(st.NOMEUNI, 1));
    case 44: return "&4-" + entryOf(st.NOMECON, st.AQUECON);
    case 45: return "&5-" + entryOf(st.NOMEATV, st.ATVQUAL);
    case 48: return "&8-Vias " + st.CVIAS;
    default: return "";
  }
}

// Ids 41 to 48 become OPCIMP 1 to 8, which stays in the state. The result is the new caption text,
// or empty when nothing changed or the item has no list.
std::string SELITEMIMP(int id) {
  ShellState& st = shellState();
  st.OPCIMP = id - 40;
  switch (st.OPCIMP) {
    case 1: case 2: case 3: case 4: case 5:
      return chooseFromList(st.OPCIMP);
    case 6:
      notAvailable("A seleçäo da impressora"_cp);
      return "";
    case 7:
      // Each answer is stored as S or N as soon as it is given.
      st.MOSIMP = SimNao(askSimNao("Mostre antes de imprimir as Impressoras Existentes"));
      st.MOSTEL = SimNao(askSimNao("Mostre antes de imprimir no video o texto a ser impresso"));
      return "";
    case 8: {
      Entry e;
      e.text = "Informe o nro vias (vezes) a imprimir";
      e.name = "NRO_VIAS";
      e.value = Value(st.NRO_VIAS);
      e.width = 1;
      e.mask = "@ 9";
      e.row = 17;
      e.column = 20;
      int n = static_cast<int>(entryBox(e).number());
      // Zero or a negative answer gives one copy. The width of 1 and the one-digit mask allow a
      // single digit.
      st.NRO_VIAS = n <= 0 ? 1 : n;
      st.CVIAS = std::to_string(st.NRO_VIAS);
      return st.CVIAS;
    }
    default:
      return "";
  }
}

}  // namespace zel::shell
