// The screen tools (help, calculator, colours) wired to the places that
// call them.
#include "declaration/screen_hooks.h"
#include "platform/console/console.h"
#include "screen/calculator.h"
#include "screen/console.h"
#include "screen/help.h"
#include "screen/messages.h"
#include "screen/modcor.h"
#include "shell/comum.h"
#include "shell/zel2009.h"

namespace zel::shell {

void installToolHooks() {
  declaration::ScreenHooks& h = declaration::screenHooks();
  h.help = [](int choice) { MOSTRA_HELP(choice); };
  h.calculator = [] { CHAMA_CALC(); };
  // Alt A in a choice list: the calculator, whose result nobody takes.
  messageState().calculator = [] {
    CalculatorState& c = calculatorState();
    (void)CALCULADORA(kCalculatorWindow, c.LCAL, c.CCAL);
  };
}

void colourDialog() {
  ColourDialogSteps steps;
  steps.drawBackground = [] {
    ENCHETELA(' ', screenState().COR_ENCH_C);
    drawBanner();
  };
  steps.store = [] {
    ShellState& st = shellState();
    // The menu bar keeps the colours it was built with until the next start.
    const std::string menu = st.CORMENU;
    buildColourLists(st);
    st.CORMENU = menu;
    console().setColour(st.CORNORM);
    GRAVACOR();
  };
  MODCOR(false, steps);
}

}  // namespace zel::shell
