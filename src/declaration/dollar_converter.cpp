/*
 * Converts between reais and US dollars with the monthly rates in kDollar2008 and writes the
 * results into the converter window, whose corner comes from ALJA[8] and ACJA[8]. CALC_UFIR is the
 * Alt U entry: it runs either the twelve-month list or the one-month form, puts the result into
 * the field being read, closes the window and recomputes. Each field of the one-month form is
 * checked by ATUAVAL, which also refreshes what the window shows.
 */
#include "declaration/dollar_converter.h"

#include <functional>
#include <string>
#include <utility>

#include "declaration/declaration_state.h"
#include "declaration/lists.h"
#include "declaration/screen_hooks.h"
#include "declaration/screen_keys.h"
#include "declaration/screen_layouts.h"
#include "helpers/text_helpers.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/cp850.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/mask.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

// The list of the monthly conversion table.
constexpr int kConversionList = 7;

// The converter's top-left corner, set when it was drawn.
int converterTop() { return shell::shellState().ALJA[8]; }
int converterLeft() { return shell::shellState().ACJA[8]; }

void sayInConverter(int rowOffset, int colOffset, const std::string& text) {
  console().sayKeepAttr(converterTop() + rowOffset, converterLeft() + colOffset, text);
}

bool isConvertible(const std::string& field) {
  return field == "I4_04" || field == "I5_09" || field == "I5_10";
}

}  // namespace

bool ATUAVAL(int mode, double value, int month) {
  // The month indexes kDollar2008 at month - 1, so 1 reads element 0; a false result makes the
  // form reject the value typed.
  if (month < 1 || month > kMonths) return false;
  DeclarationState& d = declarationState();
  if (shell::shellState().TELA != 3) sayInConverter(3, 9, TRAZ_MES(month));
  const double rate = kDollar2008[static_cast<size_t>(month - 1)];
  // Mode 1 divides by the rate and mode 2 multiplies by the same rate, so converting back gives
  // the starting value up to rounding; mode 0 only writes the month.
  if (mode == 1) {
    d.QUS = value / rate;
    sayInConverter(2, 7, transform(Value(d.QUS), kMoneyMask));
  } else if (mode == 2) {
    d.QCR1 = value * rate;
    sayInConverter(1, 7, transform(Value(d.QCR1), kMoneyMask));
  }
  return true;
}

double MUDATEL13(int month, double value) {
  DeclarationState& d = declarationState();
  if (month == 0) month = 1;
  d.QCR1 = value;
  Console& con = console();
  con.showCursor(true);
  // Esc is the way out: the keys that would leave the screen wait.
  KeySuspension quiet;
  const int top = converterTop(), left = converterLeft();
  // A field of the converter over a value of its own, checked by a step.
  const auto field = [&](int rowOffset, int colOffset, const char* name, double& var,
                         const char* mask, std::function<bool()> valid) {
    FormField f;
    f.row = top + rowOffset;
    f.col = left + colOffset;
    f.name = name;
    f.get = [&var] { return Value(var); };
    f.set = [&var](const Value& v) { var = v.number(); };
    f.mask = mask;
    f.valid = std::move(valid);
    return f;
  };
  // The month is edited as a number because the field setter stores numbers; it is truncated to
  // int on each pass.
  double monthValue = month;
  // The checks capture `month` by reference, so each pass sees the month last typed; only Esc ends
  // the loop.
  for (;;) {
    month = static_cast<int>(monthValue);
    ATUAVAL(1, d.QCR1, month);
    FormReader form;
    form.add(field(1, 7, "QCR1", d.QCR1, kMoneyMask, [&] { return ATUAVAL(1, d.QCR1, month); }));
    form.add(field(2, 7, "QUS", d.QUS, kMoneyMask, [&] { return ATUAVAL(2, d.QUS, month); }));
    form.add(field(3, 5, "QMES", monthValue, "@ 99", [&] {
      month = static_cast<int>(monthValue);
      return ATUAVAL(0, d.QCR1, month);
    }));
    if (form.read().lastKey == key::kEsc) break;
  }
  return d.QCR1;
}

double convertThroughTable(double value) {
  DeclarationState& d = declarationState();
  d.QCR1 = value;
  // QCR is cleared so that a non-zero value afterwards can only come from the list; otherwise the
  // value passed in comes back.
  d.QCR = 0;
  MTELA2(7);
  (void)runList(kConversionList);
  FECHAJAN(kConverterWindow);
  return d.QCR != 0 ? d.QCR1 : value;
}

void CALC_UFIR() {
  FormReader* reader = FormReader::active();
  FormField* field = reader ? reader->currentField() : nullptr;
  if (!field) return;
  const std::string name = cp850Upper(field->name);
  if (!isConvertible(name)) return;

  DeclarationState& d = declarationState();
  // NT is put back at the end, whatever the converter and the recomputation left in it.
  const int nt = d.NT;
  d.QCR = 0;
  d.QUS = 0;
  d.QUF = 0;
  const double value = field->get ? field->get().number() : 0;
  {
    KeySuspension quiet;
    if (name == "I5_09") {
      (void)convertThroughTable(value);  // a changed table leaves its total in QCR
    } else {
      MTELA2(8);
      d.QCR = MUDATEL13(1, value);
    }
  }
  // A conversion that gives 0 leaves the field as it was.
  if (d.QCR != 0 && field->set) field->set(Value(d.QCR));
  // The box goes first, so that the values recomputed under it stay on screen.
  FECHAJAN(kConverterWindow);
  recompute(Moment::kResultBox);
  d.NT = nt;
}

bool acceptDollarUnits(double units) {
  // The limit is inclusive: 9999.99 is accepted and 10000 is refused.
  if (units <= kMaxDollarUnits) return true;
  screenAlert("O valor da moeda por dólar näo pode passar de 9.999,99."_cp, 0);
  return false;
}

}  // namespace zel::declaration
