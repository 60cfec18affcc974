#include "records/month_table.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "declaration/declaration_state.h"
#include "declaration/dollar_converter.h"
#include "declaration/help_lines.h"
#include "declaration/monthly_totals.h"
#include "declaration/recompute_moments.h"
#include "declaration/screen_hooks.h"
#include "declaration/screen_keys.h"
#include "declaration/screen_layouts.h"
#include "declaration/work_copies.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/cp850.h"
#include "platform/ui/form_reader.h"
#include "platform/widgets/browser.h"
#include "records/editrur.h"
#include "records/list_loop.h"
#include "screen/calculator.h"
#include "screen/console.h"
#include "screen/help.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::records {

namespace {

using declaration::DeclarationState;
using declaration::declarationState;
using declaration::kMonths;

constexpr int kMonthly = 4;
constexpr int kConversion = 7;
// Where screen 2 names the way the months are typed.
constexpr int kLabelRow = 3, kLabelCol = 21;

// The array row under the cursor (1-based); a table opened from inside
// another one gives it back.
int& NLIN() {
  static int n = 1;
  return n;
}

// Digits a monthly cell holds ("999,999,999.99").
bool fitsMonthCell(double value) { return std::fabs(value) < 1e9; }

Attr attrOf(const std::string& colour) { return parseColourPair(colour).value_or(0x07); }

class MonthTable {
 public:
  explicit MonthTable(const ListMode& m) : mode_(m) { setUpBrowser(); }
  int run();
  void show();

 private:
  bool monthly() const { return mode_.mode == kMonthly; }
  int rows() const { return monthly() ? kMonths : kMonths + 1; }
  // The cell of array row `row`, column `col` (both 1-based, as shown).
  std::string& cell(int row, int col) {
    DeclarationState& d = declarationState();
    const size_t r = static_cast<size_t>(row - 1), c = static_cast<size_t>(col - 1);
    return monthly() ? d.REND_RURAL[r][c] : d.CALC_MENS[r][c];
  }
  // A cell a value may be written to: not the totals row, not the label.
  bool writable(int col) const {
    return monthly() || (NLIN() <= kMonths && col > 1);
  }
  void setUpBrowser();
  bool handleKey(int k, int& leaveKey);
  void keepOffLabel();
  void edit(int firstKey);
  int nextMove(int key, int col) const;
  void put(int col, double value);
  void changed(int col);
  void openCashBook();
  void toggleTotals();
  void paste();
  void calculator();
  void convertMonth();

  ListMode mode_;
  std::unique_ptr<Browser> browser_;
};

void MonthTable::setUpBrowser() {
  BrowseSource src;
  src.skip = [this](int n) {
    const int to = std::clamp(NLIN() + n, 1, rows());
    const int moved = to - NLIN();
    NLIN() = to;
    return moved;
  };
  src.goTop = [] { NLIN() = 1; };
  src.goBottom = [this] { NLIN() = rows(); };
  browser_ = std::make_unique<Browser>(mode_.top + 1, mode_.left + 1, mode_.bottom - 1,
                                       mode_.right - 1, std::move(src));
  Browser& b = *browser_;
  b.setHeadSep(mode_.headSep);
  b.setColSep(std::string("│"_cp));
  const ScreenState& sc = screenState();
  b.setColours({attrOf(sc.COR_1_CLI), attrOf(sc.COR_GET == sc.COR_1_CLI ? sc.COR_2_CLI : sc.COR_GET)});
  for (int i = 1; i <= static_cast<int>(mode_.columns.size()); ++i) {
    BrowseColumn col;
    col.heading = mode_.columns[static_cast<size_t>(i - 1)].heading;
    col.cell = [this, i] { return cell(NLIN(), i); };
    col.width = i == 1 && !monthly() ? 7 : static_cast<int>(declaration::kMonthCellWidth);
    b.addColumn(std::move(col));
  }
  // The conversion table's month labels stay; the cursor never stands on them.
  if (!monthly()) {
    b.setFreeze(1);
    b.setColPos(2);
  }
}

void MonthTable::keepOffLabel() {
  if (!monthly() && browser_->colPos() == 1) browser_->setColPos(2);
}

void MonthTable::show() {
  browser_->setHighlight(false);
  browser_->refreshAll();
  browser_->forceStable();
}

// The move after a cell was confirmed unchanged, or Enter on the totals row.
int MonthTable::nextMove(int key, int col) const {
  return moveAfterEdit(key, col, mode_.ultPos, false);
}

// What follows a changed cell: the annual totals and month marks below the
// receipts and expenses, or the rest of the conversion table.
void MonthTable::changed(int col) {
  if (monthly())
    (void)declaration::recompute(declaration::Moment::kMonthlyTotals);
  else
    declaration::convertMonths(declarationState(), col - 1);
  browser_->refreshAll();
}

void MonthTable::put(int col, double value) {
  cell(NLIN(), col) = declaration::monthCell(value);
  changed(col);
}

void MonthTable::edit(int firstKey) {
  Browser& b = *browser_;
  const int col = b.colPos();
  if (!writable(col)) {
    if (const int next = nextMove(firstKey == 0 ? key::kEnter : firstKey, col)) console().pushKey(next);
    return;
  }
  const double before = declaration::monthValue(cell(NLIN(), col));
  Value var(before);
  Console& con = console();
  const bool cursor = con.cursorVisible();
  con.showCursor(true);
  int lastKey = 0;
  {
    FormReader form;
    FormField f;
    f.row = b.cellRow();
    f.col = b.cellCol();
    f.name = "mGetVar";
    f.get = [&var] { return var; };
    f.set = [&var](const Value& v) { var = v; };
    f.mask = mode_.columns[static_cast<size_t>(col - 1)].mask;
    form.add(std::move(f));
    form.options().exitAtEdges = true;
    if (firstKey != 0) con.pushKey(firstKey);
    lastKey = form.read().lastKey;
  }
  con.showCursor(cursor);
  if (shell::shellState().TECLAMUDA) return;
  if (lastKey == key::kEsc) {
    b.refreshCurrent();
    return;
  }
  // Only a real change recomputes: confirming a cell as it was moves on.
  if (var.number() != before) {
    put(col, var.number());
    return;
  }
  b.refreshCurrent();
  if (const int next = nextMove(lastKey, col)) con.pushKey(next);
}

// Enter while the months come from the cash book: its entries of the
// column's type, then the months summed again.
void MonthTable::openCashBook() {
  {
    NestedList keep;
    listState().TIPOCR = browser_->colPos() == 1 ? "C" : "D";
    (void)EDITA(5);
  }
  DeclarationState& d = declarationState();
  if (!declaration::onCashBookLeft(d, declaration::propertyRows(), declaration::cashBookRows()))
    (void)declaration::screenAlert(
        "A soma de um mês do livro caixa näo cabe na tabela. A tabela ficou como estava."_cp, 0);
  (void)declaration::recompute(declaration::Moment::kMonthlyTotals);
  if (shell::shellState().TECLAMUDA) return;
  browser_->refreshAll();
}

void MonthTable::toggleTotals() {
  DeclarationState& d = declarationState();
  d.SO_TOTAL = !d.SO_TOTAL;
  console().sayKeepAttr(kLabelRow, kLabelCol, std::string(d.SO_TOTAL ? "Só Totais "_cp : " L. Caixa "_cp));
  declaration::MRODAPE(2);
}

// Alt C: only an amount reaches a money cell (a number, or a text that
// reads as one), and never the totals row or the labels.
void MonthTable::paste() {
  const ListState& ls = listState();
  const int col = browser_->colPos();
  if (!ls.clipSet || !writable(col)) return;
  double v = 0;
  if (ls.CLIPTEX.isNumber()) v = ls.CLIPTEX.number();
  else if (ls.CLIPTEX.isText() && declaration::readsAsAmount(ls.CLIPTEX.text())) v = declaration::monthValue(ls.CLIPTEX.text());
  else return;
  if (declaration::monthCell(v) == cell(NLIN(), col)) return;
  if (!fitsMonthCell(v)) return;
  put(col, v);
}

void MonthTable::calculator() {
  CalculatorState& c = calculatorState();
  const bool accepted = CALCULADORA(kCalculatorWindow, c.LCAL, c.CCAL);
  // The receipts and expenses take no result; the conversion table keeps
  // the result's cents.
  const int col = browser_->colPos();
  if (!accepted || monthly() || !writable(col) || !fitsMonthCell(c.RESULT)) return;
  put(col, c.RESULT);
}

// Alt U on the receipts and expenses: one month through the converter.
void MonthTable::convertMonth() {
  const int col = browser_->colPos();
  declaration::MTELA2(8);
  const double v = declaration::MUDATEL13(NLIN(), declaration::monthValue(cell(NLIN(), col)));
  FECHAJAN(declaration::kConverterWindow);
  if (fitsMonthCell(v) && declaration::monthCell(v) != cell(NLIN(), col)) put(col, v);
  else browser_->refreshCurrent();
}

bool MonthTable::handleKey(int k, int& leaveKey) {
  Browser& b = *browser_;
  shell::ShellState& st = shell::shellState();
  const DeclarationState& d = declarationState();
  switch (k) {
    case key::kEsc:
    case key::kTab:
    case key::kShiftTab:
      leaveKey = k;
      // The conversion table goes back to the box that opened it.
      if (monthly()) {
        st.ULTTECLA = k;
        st.TECLAMUDA = true;
      }
      return false;
    case key::kEnter:
      if (monthly() && !d.SO_TOTAL) openCashBook();
      else edit(0);
      if (st.TECLAMUDA) {
        leaveKey = st.ULTTECLA;
        return false;
      }
      return true;
    case key::kRight:
      if (!monthly() || b.colPos() == 1) b.right();
      return true;
    case key::kCtrlEnd:
      if (!monthly()) (void)b.applyKey(k);
      return true;
    case key::kAltA:
      if (monthly()) toggleTotals();
      return true;
    case key::kAltM:
      listState().CLIPTEX = Value(cell(NLIN(), b.colPos()));
      listState().clipSet = true;
      return true;
    case key::kAltC:
      paste();
      return true;
    case key::kAltS:
      calculator();
      return true;
    case key::kAltU:
      if (monthly()) convertMonth();
      return true;
    default:
      break;
  }
  if (k >= 32 && k <= 255) {
    console().pushKey(k);
    return handleKey(key::kEnter, leaveKey);
  }
  (void)b.applyKey(k);
  keepOffLabel();
  return true;
}

int MonthTable::run() {
  ListState& ls = listState();
  Browser& b = *browser_;
  b.refreshAll();
  HelpListScope help({HelpList::Kind::kMonthly, ""});
  ListLoop loop;
  loop.beforeKey = [&] {
    if (monthly()) ls.TIPOCR = b.colPos() == 1 ? "C" : "D";
    ls.PONTEIRO = b.colPos();
    ls.PONTVERT = b.rowPos();
  };
  // The table's own keys before the session's callbacks of the same keys.
  loop.ownsKey = [](int k) { return k == key::kAltS || k == key::kAltU || k == key::kEsc; };
  loop.onKey = [this](int k, int& leaveKey) { return handleKey(k, leaveKey); };
  return runListLoop(b, loop);
}

}  // namespace

int MBROWSE(const ListMode& m) {
  const int saved = std::exchange(NLIN(), 1);
  MonthTable table(m);
  int k = 0;
  if (shell::shellState().SO_MOS == 0) {
    table.show();
  } else {
    if (m.footer != 0) {
      // A list opened from the table gives this help line back.
      listState().footer = m.footer;
      declaration::MRODAPE(m.footer);
    }
    k = table.run();
  }
  NLIN() = saved;
  listState().PONTEIRO = 1;
  return k;
}

}  // namespace zel::records
