/*
 * Builds and draws the fixed pictures of the declaration screens, the taxpayer box, the index and
 * help bars, the top bar, the converter box and the clock. Each picture is a table of text rows
 * keyed by screen row. fromRows turns such a table into a Layout for a window, place lays the rows
 * that differ for activity abroad over the others, and slots add text computed from the state when
 * the layout is drawn. The drawing functions note in the shell state where the drawn window stands
 * and which screen or bar is open.
 */
#include "declaration/screen_layouts.h"

#include <string>
#include <utility>
#include <vector>

#include "data/data_state.h"
#include "declaration/declaration_state.h"
#include "helpers/text_helpers.h"
#include "platform/console/colour.h"
#include "platform/console/console.h"
#include "platform/sys/cp850.h"
#include "screen/console.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

using Rows = std::vector<std::pair<int, std::string_view>>;

// One screen's picture: the window bounds in screen coordinates, the window's third colour
// (screenLayout fixes the first two), its rows, and the rows that replace some of them when the
// activity is abroad. Rows are given by screen row, not by row within the window.
struct ScreenPicture {
  int top, left, bottom, right;
  Paint third;
  Rows rows;
  Rows abroadRows;  // rows that differ for the activity abroad
};

// Rows as they stand on the screen, each from the window's left column.
const ScreenPicture& picture(int n) {
  // Built once, on first use; screen 7 is the only one whose third colour is kTel3.
  static const ScreenPicture kPictures[kScreens] = {
      {1, 0, 23, 78, Paint::kEnche,
       {
           {1, "                               (1) IDENTIFICAÇÄO"_cp},
           {2, "     ┌ CPF do Declarante ┬ Nome do Declarante ───────────────────────────┐"_cp},
           {3, "     │                   │                                               │"_cp},
           {4, "     │                   │Atividade Rural exercida no Brasil             │"_cp},
           {5, "     └───────────────────┴───────────────────────────────────────────────┘"_cp},
           {6, ""},
           {7, "(2) IDENTIFICAÇÄO DA ATIVIDADE E DO IMOVEL EXPLORADO"_cp},
           {8, "┌─────────────────────────────────────────────────────────────────────────────┐"_cp},
           {9, "│                                                                             │"_cp},
           {10, "├                                                                             ┤"_cp},
           {11, "│                                                                             │"_cp},
           {12, "│                                                                             │"_cp},
           {13, "│                                                                             │"_cp},
           {14, "│                                                                             │"_cp},
           {15, "│                                                                             │"_cp},
           {16, "│                                                                             │"_cp},
           {17, "│                                                                             │"_cp},
           {18, "│                                                                             │"_cp},
           {19, "│                                                                             │"_cp},
           {20, "│                                                                             │"_cp},
           {21, "│                                                                             │"_cp},
           {22, "└─────────────────────────────────────────────────────────────────────────────┘"_cp},
       },
       {
           {4, "     │                   │Atividade Rural exercida no Exterior           │"_cp},
           {7, "(2) IDENTIFICAÇÄO DA ATIVIDADE, DO IMOVEL E LANCAMENTO DAS RECEITAS E DEPESAS"_cp},
           {20, "│TOTAIS Resultado 1 U$                20% da Receita Bruta US$                │"_cp},
           {21, "│                                     20% da Receita Bruta  R$                │"_cp},
       }},
      {2, 20, 26, 61, Paint::kEnche,
       {
           {2, "┌──────────┬ (3) RECEITAS E DESPESAS    ─┐"_cp},
           {3, "│Só Totais │       Valores em REAIS      │"_cp},
           {4, "│  Meses   │                             │"_cp},
           {5, "├──────────┼                             │"_cp},
           {6, "│Janeiro   │              │              │"_cp},
           {7, "│Fevereiro │              │              │"_cp},
           {8, "│Março     │              │              │"_cp},
           {9, "│Abril     │              │              │"_cp},
           {10, "│Maio      │              │              │"_cp},
           {11, "│Junho     │              │              │"_cp},
           {12, "│Julho     │              │              │"_cp},
           {13, "│Agosto    │              │              │"_cp},
           {14, "│Setembro  │              │              │"_cp},
           {15, "│Outubro   │              │              │"_cp},
           {16, "│Novembro  │              │              │"_cp},
           {17, "│Dezembro  │              │              │"_cp},
           {18, "├──────────┼──────────────┼──────────────┤"_cp},
           {19, "│ TOTAIS   │              │              │"_cp},
           {20, "└──────────┴──────────────┴──────────────┘"_cp},
       },
       {}},
      {4, 1, 21, 77, Paint::kEnche,
       {
           {4, "┌──┬───────── (4) APURAÇÄO DO RESULTADO TRIBUTAVEL ───────┬──┬─ Valor em R$─┐"_cp},
           {5, "│01│ Receita Bruta Total                                  │01│              │"_cp},
           {6, "│02│ Despesas de Custeio e Investimentos                  │02│              │"_cp},
           {7, "│03│ Resultado I                                          │03│              │"_cp},
           {8, "│04│ Prejuízo de Exercício Anterior                       │04│              │"_cp},
           {9, "│05│ Resultado após a Compensaçäo do Prejuízo             │05│              │"_cp},
           {10, "│06│ Opçäo pelo arbitramento sobre a Receita Bruta        │06│              │"_cp},
           {11, "│07│ Resultado tributável                                 │07│              │"_cp},
           {12, "└──┴──────────────────────────────────────────────────────┴──┴──────────────┘"_cp},
           {13, "┌──┬───── (5) INFORMAÇOES PARA O EXERCICIO SEGUINTE  ─────┬──┬─ Valor em R$─┐"_cp},
           {14, "│08│ Prejuizo a compensar (linha 07)                      │08│              │"_cp},
           {15, "│09│ Receita recebida em 2008 de vendas p/entrega futura  │09│              │"_cp},
           {16, "│10│ Adiantamento até 2007 de produtos entregues em 2008  │░░│              │"_cp},
           {17, "└──┴──────────────────────────────────────────────────────┴──┴──────────────┘"_cp},
           {18, "┌──┬── (6) RESULTADO NAO TRIBUTAVEL DA ATIVIDADE RURAL ───┬──┬─ Valor em R$─┐"_cp},
           {19, "│10│ Apuraçäo do resultado                                │10│              │"_cp},
           {20, "└──┴──────────────────────────────────────────────────────┴──┴──────────────┘"_cp},
       },
       {
           {4, "┌──┬───────── (4) APURAÇÄO DO RESULTADO TRIBUTAVEL ───────┬──┬─Valor em US$─┐"_cp},
           {5, "│02│ Resultado I em US$                                   │02│              │"_cp},
           {6, "├──┼──────────────────────────────────────────────────────┼──┼─Valor em R$ ─┤"_cp},
           {7, "│03│ Resultado I em R$ (item 02x2.3362)                   │03│              │"_cp},
       }},
      {5, 1, 20, 78, Paint::kEnche,
       {
           {5, "    (7) MOVIMENTAÇÄO DO REBANHO (Indicar somente a quantidade de animais)"_cp},
           {6, "┌────────────────────────────┬───────┬───────┬───────┬───────┬───────┬───────┐"_cp},
           {7, "│         ESPECIE            │ESTOQUE│COMPRAS│NASCIDO│CONSUMO│VENDAS │ESTOQUE│"_cp},
           {8, "│                            │INICIAL│NO  ANO│ NO ANO│ PERDAS│NO ANO │ FINAL │"_cp},
           {9, "├────────────────────────────┼───────┼───────┼───────┼───────┼───────┼───────┤"_cp},
           {10, "│ Bovinos e Bufalinos        │       │       │       │       │       │       │"_cp},
           {11, "├────────────────────────────┼───────┼───────┼───────┼───────┼───────┼───────┤"_cp},
           {12, "│ Suinos                     │       │       │       │       │       │       │"_cp},
           {13, "├────────────────────────────┼───────┼───────┼───────┼───────┼───────┼───────┤"_cp},
           {14, "│ Caprinos e Ovinos          │       │       │       │       │       │       │"_cp},
           {15, "├────────────────────────────┼───────┼───────┼───────┼───────┼───────┼───────┤"_cp},
           {16, "│ Asininos, Equinos e Muares │       │       │       │       │       │       │"_cp},
           {17, "├────────────────────────────┼───────┼───────┼───────┼───────┼───────┼───────┤"_cp},
           {18, "│ Outros                     │       │       │       │       │       │       │"_cp},
           {19, "└────────────────────────────┴───────┴───────┴───────┴───────┴───────┴───────┘"_cp},
       },
       {}},
      {1, 1, 24, 79, Paint::kEnche,
       {
           {1, "                   (8) BENS DA ATIVIDADE RURAL NO BRASIL"_cp},
           {2, "┌─────────────────────────────────────────────────────────────────────────────┐"_cp},
           {3, "│                                                                             │"_cp},
           {4, "│                                                                             │"_cp},
           {5, "│                                                                             │"_cp},
           {6, "│                                                                             │"_cp},
           {7, "│                                                                             │"_cp},
           {8, "│                                                                             │"_cp},
           {9, "│                                                                             │"_cp},
           {10, "│                                                                             │"_cp},
           {11, "│                                                                             │"_cp},
           {12, "│                                                                             │"_cp},
           {13, "│                                                                             │"_cp},
           {14, "│                                                                             │"_cp},
           {15, "│                                                                             │"_cp},
           {16, "│                                                                             │"_cp},
           {17, "│                                                                             │"_cp},
           {18, "│                                                                             │"_cp},
           {19, "│                                                                             │"_cp},
           {20, "│                                                                             │"_cp},
           {21, "└────┴─────────────────────────────────────────────────────┴───┴──────────────┘"_cp},
       },
       {
           {1, "                    (8) BENS DA ATIVIDADE RURAL NO EXTERIOR"_cp},
           {21, "└──┴─────────────────────────────────────────────────────┴──┴───┴─────────────┘"_cp},
       }},
      {1, 0, 23, 78, Paint::kEnche,
       {
           {1, "      (9) DIVIDAS VINCULADAS A ATIVIDADE RURAL"_cp},
           {2, "                                   ┌───────────────────────────┐"_cp},
           {3, "┌──────────────────────────────────┘       Contraídas  em      └──────────────┐"_cp},
           {4, "│                                                                             │"_cp},
           {5, "│                                                                             │"_cp},
           {6, "│                                                                             │"_cp},
           {7, "│                                                                             │"_cp},
           {8, "│                                                                             │"_cp},
           {9, "│                                                                             │"_cp},
           {10, "│                                                                             │"_cp},
           {11, "│                                                                             │"_cp},
           {12, "│                                                                             │"_cp},
           {13, "│                                                                             │"_cp},
           {14, "│                                                                             │"_cp},
           {15, "│                                                                             │"_cp},
           {16, "│                                                                             │"_cp},
           {17, "│                                                                             │"_cp},
           {18, "└───┴─────────────────────┬────────┼─────────────┼─────────────┼──────────────┤"_cp},
           {19, "                          │Totais  │             │             │              │"_cp},
           {20, "                          └────────┴─────────────┴─────────────┴──────────────┘"_cp},
       },
       {}},
      {5, 9, 21, 70, Paint::kTel3,
       {
           {5, "┌────────────────────────────────────────────────────────────┐"_cp},
           {6, "│                                                            │"_cp},
           {7, "├                                                            ┤"_cp},
           {8, "│                                                            │"_cp},
           {9, "│                                                            │"_cp},
           {10, "│                                                            │"_cp},
           {11, "│                                                            │"_cp},
           {12, "│                                                            │"_cp},
           {13, "│                                                            │"_cp},
           {14, "│                                                            │"_cp},
           {15, "│                                                            │"_cp},
           {16, "│                                                            │"_cp},
           {17, "│                                                            │"_cp},
           {18, "│                                                            │"_cp},
           {19, "│                                                            │"_cp},
           {20, "└────────────────────────────────────────────────────────────┘"_cp},
       },
       {}},
  };
  // Entry n-1 is screen n. n is not checked here, so callers keep it within 1..kScreens, as MTELA
  // does.
  return kPictures[n - 1];
}

// Puts picture rows, given by screen row, in the layout's row list.
void place(Layout& l, const Rows& rows) {
  // Each row goes to index row - top, so when a row is placed twice the later text wins; this is
  // how screenLayout lays abroadRows over rows. Example: screen 1 has top 1, so its abroad row 4
  // replaces index 3.
  for (const auto& [row, text] : rows) {
    // Rows are expected at or below the layout's top row.
    const size_t i = static_cast<size_t>(row - l.top);
    // The list grows to reach the lowest row placed; any indices skipped on the way are
    // default-filled.
    if (l.rows.size() <= i) l.rows.resize(i + 1);
    l.rows[i] = text;
  }
}

// Copies the bounds, the window type and the three colours into the Layout, then places the rows
// by screen row.
Layout fromRows(int window, int top, int left, int bottom, int right, int type,
                std::array<Paint, 3> colours, const Rows& rows) {
  Layout l;
  l.window = window;
  l.top = top;
  l.left = left;
  l.bottom = bottom;
  l.right = right;
  l.type = type;
  l.colours = colours;
  place(l, rows);
  return l;
}

// The monthly label names the way the months are typed now.
std::string monthlyLabel() {
  // Both labels are ten characters, the width of the slot that screenLayout gives them on screen
  // 2, so either one fully covers the other.
  return std::string(declarationState().SO_TOTAL ? "Só Totais "_cp : " L. Caixa "_cp);
}

// When the colour pair does not parse, the attribute given is used instead.
Attr attrOf(const std::string& colour, Attr fallback) {
  return parseColourPair(colour).value_or(fallback);
}

}  // namespace

// The activity counts as abroad only while CTIPOATV is exactly "X"; any other value, empty
// included, draws the Brazil pictures.
bool abroad() { return shell::shellState().CTIPOATV == "X"; }

// Every screen gets the plain window type and kTel1 and kTel2 as its first two colours, with the
// third taken from the picture. The layout is built afresh on each call, so the rows follow
// isAbroad, and the slot texts are read from the state when the layout is drawn.
Layout screenLayout(int n, bool isAbroad) {
  const ScreenPicture& p = picture(n);
  Layout l = fromRows(kScreenWindow, p.top, p.left, p.bottom, p.right, kWinPlain,
                      {Paint::kTel1, Paint::kTel2, p.third}, p.rows);
  if (isAbroad) place(l, p.abroadRows);
  // The label slot sits on row 3 from column 21, just inside the frame at window column 20, over
  // the label written in the picture, so a change of SO_TOTAL shows after a redraw.
  if (n == 2) l.slots.push_back({3, 21, 10, monthlyLabel});
  // The rate in the caption of line 03 is the one in force when the screen is drawn.
  if (n == 3 && isAbroad) l.slots.push_back({7, 33, 6, [] { return shell::shellState().CVALDOLAR; }});
  // On screen 3 abroad, the rate slot covers the six characters after "02x" in the caption of row
  // 7 (window column 1 plus 32 gives column 33), so the rate written into the picture is covered
  // by CVALDOLAR.
  return l;
}

// A number outside 1..kScreens draws nothing and records nothing.
void MTELA(int n) {
  if (n < 1 || n > kScreens) return;
  // Whether the activity is abroad is read from the shell state on each draw.
  const Layout l = screenLayout(n, abroad());
  drawLayout(l);
  shell::ShellState& st = shell::shellState();
  // The window's top-left corner is stored in ALJ and ACJ under the screen number itself, so these
  // arrays are indexed up to kScreens.
  st.ALJ[static_cast<size_t>(n)] = l.top;
  st.ACJ[static_cast<size_t>(n)] = l.left;
}

// The box stands at fixed screen rows 16 to 23 and columns 4 to 75, whatever lies beneath it; its
// second and third colours are both kTel2.
Layout taxpayerBoxLayout() {
  return fromRows(kScreenWindow, 16, 4, 23, 75, kWinPlain, {Paint::kTel1, Paint::kTel2, Paint::kTel2},
                  {
                      {16, "┌─ C P F ────────┬─ Nome ──────────────────────────────────────────────┐"_cp},
                      {17, "│                │                                                     │"_cp},
                      {18, "├────────────────┴─────────────────────────────────────────────────────┤"_cp},
                      {19, "│Diretório atual:                                                      │"_cp},
                      {20, "│                                                                      │"_cp},
                      {21, "│Diretório do VU:                                                      │"_cp},
                      {22, "└──────────────────────────────────────────────────────────────────────┘"_cp},
                  });
}

// Its corner goes under index 3, the same entries MTELA(3) writes, so it replaces what screen 3
// stored there; NT is set to 3 as well.
void MTELA3() {
  const Layout l = taxpayerBoxLayout();
  drawLayout(l);
  shell::ShellState& st = shell::shellState();
  st.ALJ[3] = l.top;
  st.ACJ[3] = l.left;
  declarationState().NT = 3;
}

// n 1 gives the index bar listing F1 to F7 and Esc; any other n gives the help bar, whose four
// entries follow the help choices 1 to 4. Both are shadow windows with the same three colours.
Layout barLayout(int n) {
  const std::array<Paint, 3> colours{Paint::kTel1, Paint::kTel2, Paint::kTel3};
  if (n == 1) {
    return fromRows(kBarWindow, 1, 0, 12, 40, kWinShadow, colours,
                    {
                        {1, "┌ Indice ─────────────────────────────┐"_cp},
                        {2, "│Identificaçäo/Imoveis            (F1)│"_cp},
                        {3, "│Quadro de Atualizaçäo            (F2)│"_cp},
                        {4, "│Apuraçäo do Resultado Tributável (F3)│"_cp},
                        {5, "│Movimentaçäo do Rebanho          (F4)│"_cp},
                        {6, "│Bens da Atividade Rural          (F5)│"_cp},
                        {7, "│Dividas da Atividade Rural       (F6)│"_cp},
                        {8, "│Tela de anotaçöes especiais      (F7)│"_cp},
                        {9, "│Encerra Declaraçäo              (ESC)│"_cp},
                        {10, "└─────────────────────────────────────┘"_cp},
                    });
  }
  return fromRows(kBarWindow, 1, 10, 8, 21, kWinShadow, colours,
                  {
                      {1, "┌ Help ──┐"_cp},
                      {2, "│Geral   │"_cp},
                      {3, "│Tela    │"_cp},
                      {4, "│Campo   │"_cp},
                      {5, "│Funçöes │"_cp},
                      {6, "└────────┘"_cp},
                  });
}

void MTELAVER(int n) {
  // Only the two bars are drawn here; on its own, barLayout would give the help bar for any n
  // other than 1.
  if (n != 1 && n != 2) return;
  drawLayout(barLayout(n));
  // The bar's title word stands out: "Indice" or "Help", from window column 3.
  ESCRATR(kBarWindow, 1, 3, screenState().COR_ESCOL, n == 1 ? 6 : 4);
  // NTA records which bar is open: 1 for the index, 2 for help.
  shell::shellState().NTA = n;
}

// With the cursor at row 10, column 50, the window spans rows 11 to 17 and columns 30 to 53. From
// row 18 on it goes above the cursor, so at row 20 it spans rows 14 to 20 and the drawn frame
// takes rows 14 to 18. Any cursor column from 0 to 20 puts the left edge at column 0.
Layout converterLayout(int cursorRow, int cursorCol) {
  // Below the cursor, or above it near the bottom of the screen.
  const int top = cursorRow < 18 ? cursorRow + 1 : cursorRow - 6;
  const int left = cursorCol > 20 ? cursorCol - 20 : 0;
  // The window is seven rows by 24 columns, while the frame drawn is five rows of 22 characters
  // starting at the window's corner.
  return fromRows(kConverterWindow, top, left, top + 6, left + 23, kWinShadow,
                  {Paint::kTel2, Paint::kTel1, Paint::kTel3},
                  {
                      {top, "┌────────────────────┐"_cp},
                      {top + 1, "│ R$                 │"_cp},
                      {top + 2, "│ US$                │"_cp},
                      {top + 3, "│ Mês                │"_cp},
                      {top + 4, "└────────────────────┘"_cp},
                  });
}

// Opens the extra windows by number: 4 the top bar, 7 the converter window at a fixed place, 8 the
// converter box beside the cursor; any other number does nothing. Cases 7 and 8 both use
// kConverterWindow and set NTA to their own number.
void MTELA2(int n) {
  ScreenState& sc = screenState();
  shell::ShellState& st = shell::shellState();
  switch (n) {
    case 4: {
      // The top bar takes the whole of row 0, from column 0 to 80.
      REDEFJAN(kTopBarWindow, sc.COR_TEL2, sc.COR_TEL1, sc.COR_TEL3, 0, 0, 1, 80, kWinPlain);
      ABREJAN(kTopBarWindow);
      // The hot letters I, H and T in the first colour, the rest in the second.
      std::string name = declarationState().NOMECONTR.substr(0, 40);
      name.resize(40, ' ');
      const std::string c1(1, kColour1), c2(1, kColour2);
      std::string text = c1 + "I" + c2 + "ndice    " + c1 + "H" + c2 + "elp      " + name + " " + c1 +
                         "T" + c2 + "empo";
      // The visible text so far is 66 characters (10 + 10 + 40 + 1 + 5), leaving out the six
      // colour marker characters, so 15 blanks bring it to 81 and clear the rest of the bar.
      text += std::string(81 - 66, ' ');
      ESCRJAN(kTopBarWindow, text);
      break;
    }
    case 7:
      // Fixed at rows 5 to 21 and columns 10 to 48, with a frame; unlike case 8, it records no
      // corner.
      REDEFJAN(kConverterWindow, sc.COR_TEL1, sc.COR_TEL2, sc.COR_TEL2, 5, 10, 21, 48, kWinFramedOn);
      ABREJAN(kConverterWindow);
      st.NTA = 7;
      break;
    case 8: {
      Console& con = console();
      // The box is placed from the console's current cursor, so this must run while the cursor
      // still stands where the box belongs.
      const Layout l = converterLayout(con.row(), con.col());
      drawLayout(l);
      // Only this case stores its corner, in ALJA and ACJA under index 8.
      st.ALJA[8] = l.top;
      st.ACJA[8] = l.left;
      st.NTA = 8;
      break;
    }
    default:
      break;
  }
}

// Writes the time from TEMGAST and then Off when SEMHORA is set or On otherwise, on row 0 from
// column 67, just past the Tempo label of the top bar, which ends at column 65.
void writeClock() {
  const DeclarationState& d = declarationState();
  // " Off" and " On " are both four characters, so writing one over the other leaves no stray
  // letter.
  const std::string text = SEG_HOR_2(d.TEMGAST) + (shell::shellState().SEMHORA ? " Off" : " On ");
  // The colour comes from COR_2_CLI, or from the given attribute when COR_2_CLI does not parse.
  console().say(0, 67, text, attrOf(screenState().COR_2_CLI, 0x1F));
}

}  // namespace zel::declaration
