// EDITA: the list editor's loop over one mode.
#include "records/editrur.h"

#include <algorithm>
#include <optional>

#include "data/areas.h"
#include "data/status_lookup.h"
#include "declaration/declaration_state.h"
#include "declaration/help_lines.h"
#include "declaration/lists.h"
#include "declaration/screen_hooks.h"
#include "declaration/screen_keys.h"
#include "declaration/screen_layouts.h"
#include "helpers/skipped.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/mask.h"
#include "records/cash_book.h"
#include "records/list_editor.h"
#include "records/list_loop.h"
#include "records/month_table.h"
#include "records/work_copy_reads.h"
#include "screen/console.h"
#include "screen/help.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::records {

// One list state for the session; NestedList saves and restores it around inner lists.
ListState& listState() {
  static ListState s;
  return s;
}

void resetListState() { listState() = ListState(); }

// Saves the whole list state and the current area, so an inner EDITA can change TIPOCR, LAPPEND or
// OPC freely.
NestedList::NestedList() : saved_(listState()), area_(data::currentArea()) {}

NestedList::~NestedList() {
  // The clipboard is shared by every list: the inner one's copy stays.
  const bool clipSet = listState().clipSet;
  const Value clip = listState().CLIPTEX;
  listState() = saved_;
  listState().clipSet = clipSet;
  listState().CLIPTEX = clip;
  data::selectArea(area_);
  // The saved footer is redrawn, because the inner list may have drawn its own.
  if (saved_.footer != 0) declaration::MRODAPE(saved_.footer);
}

namespace {

// A colour that does not parse falls back to 0x07.
Attr attrOf(const std::string& colour) { return parseColourPair(colour).value_or(0x07); }

// The browser's rows: the table's visible records, and in append mode the
// blank row after the last one.
class TableCursor final : public SkipCursor {
 public:
  explicit TableCursor(db::Table& t) : t_(t) {}
  // Past the end, it steps back one. If that is still past the end, the table shows nothing.
  // Otherwise it steps forward again, so the cursor stays on the blank append row.
  bool isEmpty() override {
    if (!t_.eof()) return false;
    (void)t_.skip(-1);
    if (t_.eof()) return true;  // nothing visible: the cursor stays past the end
    (void)t_.skip(1);
    return false;
  }
  void skip(int n) override { (void)t_.skip(n); }
  bool eof() override { return t_.eof(); }
  bool bof() override { return t_.bof(); }
  void reread() override { (void)t_.refresh(); }

 private:
  db::Table& t_;
};

constexpr int kStatusWidth = 13;  // a status description
constexpr int kDateWidth = 10;    // dd/mm/yyyy

// Alt 2 and Alt 3: the subtotal's marks in the cash book.
constexpr int kAlt2 = key::kAlt1 + 1;
// These assume the Alt digit key codes are consecutive after kAlt1.
constexpr int kAlt3 = key::kAlt1 + 2;

// Takes the session's Alt U callback away for the life of a list that has
// no use for it, and gives it back.
class ConverterAway {
 public:
  // A handler is saved only when the list asks for it to go away, and unbound only if one was
  // bound. Copying is deleted so the handler is restored just once.
  explicit ConverterAway(bool away) {
    if (away) saved_ = console().binding(key::kAltU);
    if (saved_) console().unbindKey(key::kAltU);
  }
  ~ConverterAway() {
    if (saved_) console().bindKey(key::kAltU, saved_);
  }
  ConverterAway(const ConverterAway&) = delete;
  ConverterAway& operator=(const ConverterAway&) = delete;

 private:
  Console::KeyHandler saved_;
};

// The lists a declaration screen is made of: leaving them leaves the screen.
bool screenList(int mode) { return mode == 1 || mode == 2 || mode == 3 || mode == 8; }

}  // namespace

ListEditor::ListEditor(ListMode mode, db::Table& table, int sub)
    : mode_(std::move(mode)), table_(table), sub_(sub) {
  setUpBrowser();
}

void ListEditor::setUpBrowser() {
  BrowseSource src;
  auto cursor = std::make_shared<TableCursor>(table_);
  // The lambda holds the shared cursor alive. SKIPPED receives LAPPEND so that, in append mode, a
  // skip may reach the blank row after the last record.
  src.skip = [this, cursor](int n) { return SKIPPED(*cursor, n, listState().LAPPEND); };
  src.goTop = [this] { (void)table_.goTop(); };
  // In append mode the bottom is the blank row past the last record.
  src.goBottom = [this] {
    (void)table_.goBottom();
    if (listState().LAPPEND) (void)table_.skip(1);
  };
  src.atEnd = [this] { return table_.eof(); };
  // The browser sits one cell inside each edge of the mode's frame.
  browser_ = std::make_unique<Browser>(mode_.top + 1, mode_.left + 1, mode_.bottom - 1,
                                       mode_.right - 1, std::move(src));
  Browser& b = *browser_;
  b.setHeadSep(mode_.headSep);
  b.setColSep(std::string("│"_cp));
  if (mode_.mode == 1 || mode_.mode == 2) b.setFootSep(std::string("┴─"_cp));
  const ScreenState& sc = screenState();
  // If the current-cell colour equals the row colour, COR_2_CLI is used instead, so the current
  // cell stays visible.
  const std::string& current = sc.COR_GET == sc.COR_1_CLI ? sc.COR_2_CLI : sc.COR_GET;
  b.setColours({attrOf(sc.COR_1_CLI), attrOf(current)});
  for (int i = 1; i <= static_cast<int>(mode_.columns.size()); ++i) {
    BrowseColumn col;
    col.heading = column(i).heading;
    col.cell = [this, i] { return cellText(i); };
    // The column is at least as wide as its heading.
    col.width = std::max(static_cast<int>(col.heading.size()), shownWidth(column(i)));
    b.addColumn(std::move(col));
  }
  b.setFreeze(mode_.frozen);
}

// The cell's width as the column shows it, whatever row is current, so
// that the columns stand still from an empty list to a full one.
int ListEditor::shownWidth(const ListColumn& c) const {
  // Order of precedence: a fixed width, a status, a scroll width, a date, a template, then the
  // field itself. An unknown field gives 0.
  if (c.shown > 0) return c.shown;
  if (c.showsStatus) return kStatusWidth;
  const Picture p = parsePicture(c.mask);
  if (p.scroll > 0) return p.scroll;
  if (p.date) return kDateWidth;
  if (!p.tmpl.empty()) return static_cast<int>(p.tmpl.size());
  const int i = table_.fieldIndex(c.field);
  if (i < 0) return 0;
  const db::FieldDef& f = table_.fields()[static_cast<size_t>(i)];
  return f.type == 'N' ? static_cast<int>(numberTemplate(p, 0).size()) : f.width;
}

Value ListEditor::fieldValue(const std::string& field) const {
  auto v = table_.get(field);
  // A field that cannot be read shows as an empty Value.
  return v.ok() ? *v : Value();
}

std::string ListEditor::cellText(int col) const {
  const ListColumn& c = column(col);
  const Value v = fieldValue(c.field);
  if (c.showsStatus) return data::VE_STAT(static_cast<int>(v.number()), 3);
  // A fixed width cuts or pads to exactly that many characters: with width 5, "AB" becomes "AB
  // ".
  if (c.shown > 0) {
    std::string t = v.text().substr(0, static_cast<size_t>(c.shown));
    t.resize(static_cast<size_t>(c.shown), ' ');
    return t;
  }
  return transform(v, c.mask);
}

void ListEditor::redrawAll() { browser_->refreshAll(); }

CheckContext ListEditor::checkContext() const {
  CheckContext ctx;
  ctx.cursorRow = browser_->cellRow();
  ctx.entryType = listState().TIPOCR;
  ctx.typedTotals = declaration::declarationState().SO_TOTAL;
  // Checks may open the cash book to book an entry; the const_cast allows that from a const
  // context.
  ctx.book = [this](const std::string& type) {
    const_cast<ListEditor*>(this)->bookInCashBook(type);
  };
  return ctx;
}

void ListEditor::bookInCashBook(const std::string& type) {
  {
    // Sub 1 keeps EDITA from closing window 3 and from redrawing screen 2. NestedList puts the
    // caller's TIPOCR back.
    NestedList keep;
    listState().TIPOCR = type;
    (void)EDITA(5, 1);
  }
  data::selectArea(mode_.area);
  redrawAll();
}

void ListEditor::show() {
  browser_->setHighlight(false);
  browser_->refreshAll();
  browser_->forceStable();
}

void ListEditor::enterAppend() {
  listState().LAPPEND = true;
  // Moving down from the last record, with LAPPEND set, reaches the blank row.
  browser_->down();
}

void ListEditor::leaveAppend() {
  listState().LAPPEND = false;
  // Leaving append mode from the blank row returns to the last record.
  if (table_.eof()) (void)table_.skip(-1);
  redrawAll();
}

// Cash book, fast entry: the next entry is added at once and the cursor
// goes to its first column.
void ListEditor::fastEntry() {
  // A failed add, such as when the lock could not be taken, leaves the cursor where it was.
  if (!addRecord()) return;
  browser_->setColPos(1);
  redrawAll();
}

void ListEditor::copyCell() {
  ListState& ls = listState();
  ls.CLIPTEX = fieldValue(column(browser_->colPos()).field);
  ls.clipSet = true;
}

void ListEditor::pasteCell(bool newRecord) {
  ListState& ls = listState();
  const int col = browser_->colPos();
  const ListColumn& c = column(col);
  if (!ls.clipSet || c.check == Check::kComputed) return;
  // The clipboard value must have the same type as the field's current value.
  if (ls.CLIPTEX.type() != fieldValue(c.field).type()) return;
  if (newRecord && !mode_.allows(kAppend)) return;
  // A new record, or the blank row, needs a mode that allows appending.
  if (onBlankRow() && !mode_.allows(kAppend)) return;
  Value v = ls.CLIPTEX;
  // The check may change v before it is stored.
  if (!runCheck(c.check, v, checkContext())) return;
  if (store(col, v, newRecord)) redrawAll();
}

int ListEditor::exitMove(int key, int col) {
  return moveAfterEdit(key, col, mode_.ultPos, listState().LAPPEND);
}

int ListEditor::editCell(int firstKey) {
  Browser& b = *browser_;
  const int col = b.colPos();
  const ListColumn& c = column(col);
  if (c.check == Check::kComputed) {
    (void)AVISOSN("Os valores aqui são calculados. Não se pode editar."_cp, 0);
    return 0;
  }
  Value var = fieldValue(c.field);
  const Value before = var;
  if (c.check == Check::kAssetDescription || c.check == Check::kDebtDescription) {
    const bool asset = c.check == Check::kAssetDescription;
    // The description window goes below the row, or above it when it would pass row 21. For an
    // asset with rowPos 10, r is 15 and 23 > 21, so top is 4. With rowPos 3, r is 8, so top is 10.
    const int r = b.rowPos() + (asset ? 5 : 6);
    const int top = asset ? (r + 8 > 21 ? r - 11 : r + 2) : (r + 4 > 21 ? r - 7 : r + 2);
    const std::string text = asset ? var.text().substr(0, 511) : rtrim(var.text()) + " ";
    MENS(13, text, top, asset ? 7 : 4, asset ? 8 : 4);
  }
  Console& con = console();
  // The cursor's visibility is saved so the list returns it as found.
  const bool cursor = con.cursorVisible();
  con.showCursor(true);
  int lastKey = 0;
  {
    FormReader form;
    FormField f;
    f.row = b.cellRow();
    f.col = b.cellCol();
    f.name = c.field;
    f.get = [&var] { return var; };
    f.set = [&var](const Value& v) { var = v; };
    f.mask = c.mask;
    f.valid = [this, &var, &c] { return runCheck(c.check, var, checkContext()); };
    form.add(std::move(f));
    form.options().exitAtEdges = true;
    // A typed character is pushed so it becomes the first key of the edit.
    if (firstKey != 0) con.pushKey(firstKey);
    lastKey = form.read().lastKey;
  }
  FECHAJAN(10);
  con.showCursor(cursor);
  // When another key takes over the screen during the read, nothing is stored.
  if (shell::shellState().TECLAMUDA) return 0;
  if (lastKey == key::kEsc) {
    b.refreshCurrent();
    return 0;
  }
  // Only a changed value is stored; the returned key moves the cursor after the edit.
  if (!(var == before) && store(col, var)) redrawAll();
  b.refreshCurrent();
  return exitMove(lastKey, col);
}

bool ListEditor::handleKey(int k, int& leaveKey) {
  Browser& b = *browser_;
  ListState& ls = listState();
  shell::ShellState& st = shell::shellState();
  const int col = b.colPos();
  const bool lastColumn = col == static_cast<int>(mode_.columns.size());
  switch (k) {
    case key::kUp:
    case key::kPgUp:
    case key::kCtrlPgUp:
    case key::kCtrlPgDn:
      // Upward keys in append mode first leave append, without moving.
      if (ls.LAPPEND) {
        leaveAppend();
        return true;
      }
      (void)b.applyKey(k);
      return true;
    case key::kDown:
    case key::kPgDn:
      // Down on the blank row does nothing. Reaching the bottom enters append mode when the mode
      // allows it.
      if (ls.LAPPEND && onBlankRow()) return true;
      (void)b.applyKey(k);
      if (b.hitBottom() && !ls.LAPPEND && mode_.allows(kAppend)) enterAppend();
      return true;
    case key::kEsc:
    case key::kTab:
    case key::kShiftTab:
      leaveKey = k;
      // In screen lists, the key is also passed to the screen, so leaving the list leaves the
      // screen.
      if (screenList(mode_.mode)) {
        st.ULTTECLA = k;
        st.TECLAMUDA = true;
      }
      return false;
    case key::kDel:
      if (mode_.allows(kDelete)) deleteRow();
      return true;
    case key::kIns:
      if (mode_.allows(kInsertLines)) insertLine();
      // Ins serves both modes that insert numbered lines and modes that add a blank record.
      if (mode_.allows(kInsertBlank) && addRecord()) redrawAll();
      return true;
    case key::kAltL:
      if (mode_.allows(kInsertLines)) insertLines();
      return true;
    case key::kAltR:
      if (mode_.allows(kInsertLines)) renumberItems();
      return true;
    case key::kAltM:
      copyCell();
      return true;
    case key::kAltC:
      pasteCell(false);
      return true;
    case key::kAltV:
      pasteCell(true);
      return true;
    case key::kAltO:
    case key::kAltEquals:
    case key::kAltPlusKeypad:
      // Alt O orders on the column alone; Alt = and Alt + on the keypad add the column to the
      // current order.
      if (mode_.mode == 5) orderByColumn(k != key::kAltO);
      return true;
    case kAlt2:
      if (mode_.mode == 5) markSubtotalStart(table_);
      return true;
    case kAlt3:
      if (mode_.mode == 5) showSubtotal();
      return true;
    case key::kAltS:
      if (mode_.allows(kScreenKeys)) calculatorIntoCell();
      return true;
    case key::kAltU:
      if (ownsKey(k)) convertCell();
      return true;
    case key::kAltJ:
      appendClipToDescription();
      return true;
    case key::kF12:
      if (mode_.allows(kScreenKeys) && declaration::screenHooks().help) {
        console().readContext().variable = column(col).field;
        declaration::screenHooks().help(3);
      }
      return true;
    default:
      break;
  }
  // Enter, or a character from 32 to 255. On the last column of a real row in append mode, a
  // fast-entry list adds the next entry at once. Enter on the blank row outside append mode is
  // ignored.
  if (k == key::kEnter || (k >= 32 && k <= 255)) {
    if (!onBlankRow() && ls.LAPPEND && lastColumn && mode_.allows(kFastEntry)) {
      fastEntry();
      return true;
    }
    if (k == key::kEnter && onBlankRow() && !ls.LAPPEND) return true;
    const int next = editCell(k == key::kEnter ? 0 : k);
    // The edit ended on a screen key, so the list ends with that key.
    if (st.TECLAMUDA) {
      leaveKey = st.ULTTECLA;
      return false;
    }
    if (next != 0) console().pushKey(next);
    return true;
  }
  (void)b.applyKey(k);
  return true;
}

int ListEditor::run() {
  ListState& ls = listState();
  Browser& b = *browser_;
  if (table_.eof()) (void)table_.goTop();
  // An empty table opens in append mode when the mode allows appending.
  ls.LAPPEND = table_.eof() && mode_.allows(kAppend);
  b.refreshAll();
  HelpListScope help({HelpList::Kind::kRecords, column(b.colPos()).field});
  ListLoop loop;
  loop.beforeKey = [&] {
    // The cursor is kept out of the frozen columns.
    if (b.colPos() <= mode_.frozen) b.setColPos(mode_.frozen + 1);
    ls.PONTEIRO = b.colPos();
    ls.PONTVERT = b.rowPos();
  };
  loop.firstKey = [this](int k, int& leaveKey) {
    auto goOn = catalogueKey(k, leaveKey);
    // registerKey runs only when catalogueKey leaves the key undecided.
    return goOn ? goOn : registerKey(k);
  };
  loop.ownsKey = [this](int k) { return ownsKey(k); };
  // F12 asks for the text of the current column's field.
  loop.beforeCallback = [&] { help.setColumnField(column(b.colPos()).field); };
  loop.onKey = [this](int k, int& leaveKey) { return handleKey(k, leaveKey); };
  return runListLoop(b, loop);
}

int EDITA(int mode, int sub) {
  shell::ShellState& st = shell::shellState();
  ListState& ls = listState();
  ModeContext ctx;
  ctx.abroad = st.CTIPOATV == "X";
  ctx.entryType = ls.TIPOCR;
  ctx.command = st.OPCAO_1;
  ListMode m = listMode(mode, ctx);
  ConverterAway away(m.allows(kNoConverter));
  // Month arrays have no table; MBROWSE shows them instead.
  if (m.allows(kMonthArray)) {
    st.TECLAMUDA = false;
    ls.OPC = mode;
    return MBROWSE(m);
  }
  db::Table* t = modeTable(m);
  if (!t) {
    // A list only shown waits for no key.
    if (st.SO_MOS != 0) (void)AVISOSN("Lista näo disponível: a tabela näo está aberta."_cp, 0);
    return key::kEsc;
  }
  db::setHideDeleted(true);
  st.TECLAMUDA = false;
  ls.OPC = mode;
  ls.LAPPEND = false;
  data::selectArea(m.area);
  if (!m.allows(kKeepsPlace)) (void)t->goTop();
  const bool entryFilter = mode == 5;
  // Sub 1 is the cash book opened from a check, over the caller's window.
  if (entryFilter && sub != 1) FECHAJAN(3);
  if (entryFilter) {
    // startCashBook clears the filter, so the total is summed over every type before showEntriesOf
    // narrows the list.
    startCashBook(*t);
    sumCashBook();
    showEntriesOf(*t, ls.TIPOCR);
    (void)t->goTop();
  }
  ScreenState& sc = screenState();
  if (m.window != 0) {
    DEFINEJAN(m.window, sc.COR_TEL1, sc.COR_TEL2, sc.COR_TEL2, m.top, m.left, m.bottom, m.right,
              kWinFramedOn);
    ABREJAN(m.window);
  }
  if (m.footer != 0) {
    ls.footer = m.footer;
    declaration::MRODAPE(m.footer);
  }
  beginMode(m, *t);
  ListEditor editor(m, *t, sub);
  // With SO_MOS 0 the list is drawn and left at once, with no key read.
  if (st.SO_MOS == 0) {
    editor.show();
    return 0;
  }
  const int k = editor.run();
  // The mode is built again only to find the window to close.
  if (ListMode w = listMode(mode, ctx); w.window != 0) FECHAJAN(w.window);
  // The scratch order goes before endMode, with the table still on its record.
  if (entryFilter) endCashBook(*t);
  endMode(m, *t);
  if (entryFilter && sub == 0) {
    // Screen 2 was closed for the cash book: drawn again, the monthly
    // table then fills it.
    declaration::MTELA(2);
    t->clearFilter();
    declaration::MRODAPE(2);
  }
  // The total is summed again over the edited entries.
  if (entryFilter) sumCashBook();
  (void)t->flush();
  return k;
}

void installListEditor() {
  declaration::setListRunner([](int mode) -> std::optional<int> {
    // Mode 0 means the editor does not run this list. Modes 14 and 15 go to runDirectoryList.
    if (listMode(mode, ModeContext{}).mode == 0) return std::nullopt;
    return mode == 14 || mode == 15 ? runDirectoryList(mode) : EDITA(mode);
  });
}

}  // namespace zel::records
