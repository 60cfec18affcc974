/*
 * Turns a help-line code into its text and writes that text on the message line. Code 2 is built
 * on each call from SO_TOTAL, and the other codes are looked up in a fixed table. MRODAPE hands
 * the text to MENS only when the code has one.
 */
#include "declaration/help_lines.h"

#include <string_view>
#include <utility>

#include "declaration/declaration_state.h"
#include "platform/sys/cp850.h"
#include "screen/messages.h"

namespace zel::declaration {

namespace {

// Only these codes and 2 have a text: a code such as 7, 8, 9 or 15 finds nothing and gives an
// empty string.
constexpr std::pair<int, std::string_view> kLines[] = {
    {1, " Enter ou PgDn = Muda p/imóveis | Alt I=Indice | Alt H= Help"_cp},
    {3, "<ESC>Fim | <TAB>Rebanho | <Alt_U>Calc. Dolar"},
    {4, "<ESC>Fim | <TAB/PgDn>Bens | <SHIFT+TAB/PgUp>Volta Pag"},
    {5, "<ESC>Fim|<TAB>Dividas|Alt F5=Tela auxiliar|<Alt U>Calc.Dolar|<Alt_I>Indice"},
    {6, "<ESC>Fim|<TAB>Local|<SHIFT+TAB>Bens|Alt F5=Tela Auxiliar|<Alt_I>Indice"},
    {10, "Marque [S] nos nomes - Esc termina |Alt(+)Marca todos | ALT(-)Desmarca"},
    {11, "Anote as informaçöes que julgar importante sobre essa declaraçäo"_cp},
    {12, "Anote dados repetitivos nas declaraçöes - Ctrl Enter transfere a linha"_cp},
    {13, "Anote dados repetitivos do livro caixa - Ctrl Enter transfere a linha"},
    {14, "Alt F2=Tela Auxiliar Alt O=Ordena Alt + mais ordem ALT 2/ALT 3 SubTotal"},
};

}  // namespace

std::string helpLineText(int code) {
  if (code == 2) {
    // The line names the mode Alt A switches to. With SO_TOTAL true it offers the cash book, and
    // with it false it offers totals only.
    return std::string(declarationState().SO_TOTAL
                           ? "<ESC>Fim | Alt A muda p/L. Caixa <TAB/SHFT+TAB>Avança/Volta Pag "_cp
                           : "<ESC>Fim | Alt A muda p/Só Totais<TAB/SHFT+TAB>Avança/Volta Pag "_cp);
  }
  for (const auto& [c, text] : kLines)
    if (c == code) return std::string(text);
  return {};
}

void MRODAPE(int code) {
  const std::string text = helpLineText(code);
  // A code without a text leaves the message line as it was instead of blanking it.
  if (text.empty()) return;
  MENS(0, text, 0, "C");
}

}  // namespace zel::declaration
