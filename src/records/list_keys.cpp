// The list keys beyond moving and editing: the cash book's orders and
// subtotal, the calculator and the dollar conversion into a cell, and the
// clipboard appended to an asset's description. Every value reaches its
// cell through store(), as a typed one does.
#include <string>
#include <vector>

#include "declaration/dollar_converter.h"
#include "declaration/screen_keys.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "platform/ui/mask.h"
#include "records/cash_book.h"
#include "records/editrur.h"
#include "records/list_editor.h"
#include "screen/calculator.h"
#include "screen/messages.h"

namespace zel::records {

namespace {

constexpr const char* kSubtotalMask = "@Ez 999,999,999.99";
// What an asset's description holds.
constexpr size_t kDescriptionWidth = 512;

// The value columns Alt U converts: the asset's value, the debt's three.
bool convertible(int mode, const std::string& field) {
  return (mode == 2 && field == "I8_2") ||
         (mode == 3 && (field == "I9_2" || field == "I9_3" || field == "I9_4"));
}

}  // namespace

bool ListEditor::ownsKey(int k) const {
  if (k == key::kAltS) return mode_.allows(kScreenKeys);
  if (k == key::kAltU) return convertible(mode_.mode, column(browser_->colPos()).field);
  return false;
}

void ListEditor::orderByColumn(bool addToOrder) {
  (void)orderCashBook(table_, cashBookColumnKey(browser_->colPos()), addToOrder);
  redrawAll();
}

void ListEditor::showSubtotal() {
  const double sum = subtotalTo(table_, onBlankRow() ? 0 : table_.recno());
  MENS(11, "SUBTOTAL=" + transform(Value(sum), kSubtotalMask), 21, "C");
}

void ListEditor::calculatorIntoCell() {
  CalculatorState& c = calculatorState();
  if (!CALCULADORA(kCalculatorWindow, c.LCAL, c.CCAL) || onBlankRow()) return;
  const int col = browser_->colPos();
  const Value now = fieldValue(column(col).field);
  Value v;
  if (now.isNumber()) {
    v = Value(c.RESULT);
  } else if (now.isText()) {
    std::string text = rtrim(now.text());
    if (!text.empty()) text += ' ';
    text += trim(transform(Value(c.RESULT), kSubtotalMask));
    text.resize(now.text().size(), ' ');
    v = Value(text);
  } else {
    return;  // a date takes no result
  }
  if (!runCheck(column(col).check, v, checkContext())) return;
  if (store(col, v)) redrawAll();
}

void ListEditor::convertCell() {
  if (onBlankRow()) return;
  const int col = browser_->colPos();
  double result = 0;
  {
    // The conversion table is a box over the list: the screen keys wait.
    declaration::KeySuspension quiet;
    result = declaration::convertThroughTable(fieldValue(column(col).field).number());
  }
  if (result != 0 && store(col, Value(result))) redrawAll();
  else browser_->refreshCurrent();
}

void ListEditor::appendClipToDescription() {
  const ListState& ls = listState();
  const int col = browser_->colPos();
  if (mode_.mode != 2 || column(col).field != "I8_1" || onBlankRow() || !ls.clipSet ||
      !ls.CLIPTEX.isText())
    return;
  const std::vector<std::string> question = {
      std::string("Essa opçao acrescenta os dado copiados com ALT M"_cp),
      std::string("para o fim dessa descriçao. Confirma ? S/N    "_cp)};
  if (AVISOSN(question) == "N") return;
  std::string text = rtrim(fieldValue("I8_1").text()) + rtrim(ls.CLIPTEX.text());
  if (text.size() > kDescriptionWidth) text.resize(kDescriptionWidth);
  if (store(col, Value(text))) redrawAll();
}

}  // namespace zel::records
