// DEFINE's settings: the save mode of the declaration session (menu
// command 26) and the dollar rate (32).
#include <string>

#include "platform/sys/cp850.h"
#include "platform/ui/form_reader.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "shell/comum.h"
#include "shell/prompts.h"
#include "shell/shell_state.h"
#include "shell/stored_settings.h"

namespace zel::shell {

namespace {

constexpr int kWindow = 5;

void drawSaveModeBox() {
  ScreenState& sc = screenState();
  REDEFJAN(kWindow, sc.COR_TEL1, sc.COR_TEL2, sc.COR_TEL2, 6, 34, 10, 52, kWinPlain);
  ABREJAN(kWindow);
  const std::string c1(1, kColour1), c2(1, kColour2);
  std::string text = c2 + std::string("┌───────────────┬─┐"_cp);
  for (std::string_view item : {" Automático    "_cp, " Manual (Alt W)"_cp, " Só no Final   "_cp})
    text += std::string("│"_cp) + c1 + std::string(item) + c2 + std::string("│ │"_cp);
  text += std::string("└───────────────┴─┘"_cp);
  ESCRJAN(kWindow, text);
}

// "Gravar a cada    minutos": the interval of the timed saves, at least 1.
int readInterval(int minutes) {
  progressBox("Gravar a cada    minutos", 7, 54);
  Value v(minutes);
  FormReader reader;
  FormField f = FormField::of(7, 68, "TEMP_SAL", v, "@z 99");
  f.valid = [&v] { return v.number() >= 1; };
  reader.add(std::move(f));
  (void)reader.read();
  shell::closeProgress();
  return v.number() >= 1 ? static_cast<int>(v.number()) : minutes;
}

// A rate typed below zero; zero is "nothing typed" and keeps the rate.
bool validRate(const Value& v) {
  if (v.number() >= 0) return true;
  BEEP_ERRO();
  messageLine("O valor do dolar deve ser maior que zero.", true);
  return false;
}

}  // namespace

// DEFINE is shared by every terminal: the box starts from what it holds
// now, and only a choice is written (Esc writes nothing, so that it cannot
// undo another terminal's choice).
void TIP_GRAV() {
  ShellState& st = shellState();
  (void)readDefine(st);
  drawSaveModeBox();
  const int choice = starChoice(kWindow, 3, 18, 1, st.COMO_SAL);
  if (choice != 0) {
    int interval = st.TEMP_SAL;
    switch (choice) {
      case 1: interval = readInterval(interval == 0 || interval >= 99 ? 5 : interval); break;
      case 2: interval = 0; break;
      default: interval = 99; break;
    }
    if (storeDefine({{"COMO_SAL", Value(choice)}, {"TEMP_SAL", Value(interval)}})) {
      st.COMO_SAL = choice;
      st.TEMP_SAL = interval;
    }
    (void)readDefine(st);
  }
  FECHAJAN(kWindow);
}

void VALOR_DOLAR() {
  ShellState& st = shellState();
  (void)readDefine(st);  // the rate in force, which another terminal may have set
  Entry e;
  e.text = "Informe o valor para a conversao do dolar:";
  e.name = "NVALDOLAR";
  e.value = Value(st.NVALDOLAR);
  e.width = 6;
  e.mask = "@z 9.9999";
  e.row = 18;
  e.column = -1;
  e.valid = validRate;
  const double rate = entryBox(e).number();
  if (rate <= 0) return;  // nothing typed (Esc gives 0): the rate stays
  if (storeDefine({{"VAL_DOLAR", Value(rate)}})) {
    st.NVALDOLAR = rate;
    st.CVALDOLAR = strNumber(rate, 6, 4);
  }
  (void)readDefine(st);
}

}  // namespace zel::shell
