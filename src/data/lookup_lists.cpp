/*
 * Shows a lookup list in a framed window over a table area and hands the chosen row's value back.
 * GERAL finds the list for the field being read (QUALHLP) and browses its table, handling Enter,
 * Esc, Ctrl+Enter, F1–F3, F7 and typed characters. On Enter, choose() stores the value in
 * lookupState().COD and, as the list's hand says, also in the field and the taxpayer links. PROG
 * is set while a list is open, so a nested GERAL returns at once; GERAL2 sets NAO_HLP to keep the
 * caller's QUALHLP and returns COD. GERAL1 and GERAL4 show the register from its first row in
 * order 2 or 3, then put it back in order 1.
 */
#include "data/lookup_lists.h"

#include "data/areas.h"
#include "data/directories.h"
#include "data/status_lookup.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/db/key_expr.h"
#include "platform/db/table.h"
#include "platform/sys/cp850.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/mask.h"
#include "platform/widgets/browser.h"
#include "screen/console.h"

namespace zel::data {

LookupState& lookupState() {
  static LookupState state;
  return state;
}

// Replaces the state with a fresh default.
void resetLookupState() { lookupState() = LookupState(); }

LookupLinks& lookupLinks() {
  static LookupLinks links;
  return links;
}

// Replaces the links with empty functions.
void resetLookupLinks() { lookupLinks() = LookupLinks(); }

namespace {

// The window number every list is drawn in.
constexpr int kWindow = 8;
// This column is recognised by its text and computed through VE_STAT instead of the expression
// parser.
constexpr std::string_view kStatusColumn = "VE_STAT(ESTATUS,3)";

// The table's visible rows for the browser, one record a row.
BrowseSource tableSource(db::Table& t) {
  BrowseSource s;
  // Moves one record at a time and returns how many moves were made. With 3 rows, starting at row
  // 2, skip(5) reaches row 3; the next step hits eof and steps back, so 1 is returned and the
  // cursor never rests past the end.
  s.skip = [&t](int n) {
    const int step = n > 0 ? 1 : -1;
    int moved = 0;
    while (moved != n) {
      if (!t.skip(step).ok()) break;
      if (step > 0 && t.eof()) {
        (void)t.skip(-1);
        break;
      }
      // A step that reaches bof is not counted.
      if (step < 0 && t.bof()) break;
      moved += step;
    }
    return moved;
  };
  s.goTop = [&t] { (void)t.goTop(); };
  s.goBottom = [&t] { (void)t.goBottom(); };
  return s;
}

// The value of a column's expression on the table's current row.
std::function<Value()> expressionOf(db::Table& t, std::string_view expr) {
  if (expr == kStatusColumn)
    return [&t] { return Value(VE_STAT(static_cast<int>(t.number("ESTATUS")), 3)); };
  if (t.fieldIndex(expr) >= 0) {
    return [&t, expr] {
      auto v = t.get(expr);
      return v.ok() ? *v : Value();
    };
  }
  auto parsed = db::KeyExpr::parse(expr, t.fields());
  // An expression that does not parse shows empty values instead of failing.
  if (!parsed.ok()) return [] { return Value(); };
  // The table is captured by reference, so it must outlive the browser built on these cells.
  return [&t, e = *parsed] { return Value(e.evaluate(t)); };
}

// A colour that does not parse falls back to 0x07.
Attr attrOf(const std::string& colour) { return parseColourPair(colour).value_or(0x07); }

std::string fieldName(std::string_view name) {
  // Only an upper-case "M->" prefix is dropped: "M->cpf" gives "CPF".
  if (name.substr(0, 3) == "M->") name.remove_prefix(3);
  return cp850Upper(name);
}

// Enter: hands the row's value back as the list says.
void choose(const LookupList& l, db::Table& t) {
  LookupState& ls = lookupState();
  // An empty value column means the field being looked up: the taxpayer list opened on NOMECONTR
  // returns the name, and on CPF it returns the CPF.
  const std::string from = l.value.empty() ? ls.QUALHLP : std::string(l.value);
  auto v = t.get(from);
  const Value value = v.ok() ? *v : Value();
  // COD is set for every hand; it becomes an empty Value when the column cannot be read.
  ls.COD = value;
  if (l.hand == LookupHand::kCode) return;
  FormReader* reader = FormReader::active();
  // The field is written only when the reader's current field is the one the list was opened for.
  if (reader && reader->currentField() && fieldName(reader->currentName()) == ls.QUALHLP)
    reader->currentField()->set(value);
  if (l.hand != LookupHand::kTaxpayer) return;
  DirectoryLinks& dl = directoryLinks();
  auto text = [&t](std::string_view f) {
    auto r = t.get(f);
    return r.ok() ? r->text() : std::string();
  };
  // Each link is optional and an unset one is skipped. SO_TOTAL counts as false when it cannot be
  // read.
  if (dl.setCpf) dl.setCpf(text("CPF"));
  if (dl.setName) dl.setName(text("NOMECONTR"));
  LookupLinks& ll = lookupLinks();
  if (ll.setSoTotal) {
    auto so = t.get("SO_TOTAL");
    ll.setSoTotal(so.ok() && so->logical());
  }
  if (ll.showTaxpayer) ll.showTaxpayer();
}

// A typed character in a taxpayer list: a digit looks in CPF order,
// anything else in name order; the first row whose key begins with it, or
// the next one, or the last.
void jump(db::Table& t, int k) {
  const bool digit = k >= '0' && k <= '9';
  // The chosen order stays in force after the jump. With fewer than two indexes, the current order
  // is searched.
  if (t.indexCount() >= 2) (void)t.setOrder(digit ? 1 : 2);
  const std::string key(1, static_cast<char>(cp850Upper(static_cast<unsigned char>(k))));
  (void)t.seek(key, true);
  // Past the last key, the cursor rests on the last row.
  if (t.eof()) (void)t.goBottom();
}

void addColumns(Browser& b, const LookupList& l, db::Table& t) {
  for (size_t i = 0; i < l.columns.size(); ++i) {
    const LookupColumn& c = l.columns[i];
    BrowseColumn col;
    col.heading = c.heading;
    col.cell = [value = expressionOf(t, c.expression), mask = c.mask] {
      return transform(value(), mask);
    };
    if (i == 0 && l.taxpayers) {
      // Deleted taxpayers still in the file count too.
      col.footing = std::string("Nro. de Declaraçoes. "_cp) +
                    transform(Value(static_cast<double>(t.recordCount())), "@e 9999");
    }
    b.addColumn(std::move(col));
  }
}

// The list inside window 8 until Enter, Esc or Ctrl+Enter.
void browse(const LookupList& l, db::Table& t) {
  ScreenState& sc = screenState();
  Console& con = console();
  DEFINEJAN(kWindow, sc.COR_HELP, sc.COR_TEL2, sc.COR_HELP, l.top, l.left, l.bottom, l.right,
            kWinFramedOn);
  ABREJAN(kWindow);
  // At eof the cursor moves to the first row, so the list opens on a record.
  if (t.eof()) (void)t.goTop();

  Browser b(l.top + 1, l.left + 1, l.bottom - 1, l.right - 1, tableSource(t));
  b.setHeadSep(std::string("═"_cp));
  b.setColSep(std::string("│"_cp));
  if (l.taxpayers) b.setFootSep(std::string("┴─"_cp));
  // When the selected-row colour equals the normal one, COR_2_CLI is used instead so the two
  // differ.
  const std::string& current = sc.COR_ESC_CL == sc.COR_CLI_HE ? sc.COR_2_CLI : sc.COR_ESC_CL;
  b.setColours({attrOf(sc.COR_CLI_HE), attrOf(current)});
  addColumns(b, l, t);

  const bool cursor = con.cursorVisible();
  // The cursor is hidden while browsing and put back to its earlier state at the end.
  con.showCursor(false);
  for (bool open = true; open;) {
    b.stabilize();
    // A raw read: keys the form binds (F1, F2 ...) are the list's own here.
    const int k = con.inkey();
    switch (k) {
      case key::kEnter:
        // Enter on an empty table closes the list without a choice.
        if (!t.eof()) choose(l, t);
        open = false;
        break;
      case key::kEsc:
        // Only lists with codOnEsc change COD on Esc; the country list sets three blanks.
        // Ctrl+Enter leaves COD as it was.
        if (!l.codOnEsc.empty()) lookupState().COD = Value(std::string(l.codOnEsc));
        open = false;
        break;
      case key::kCtrlEnter:
        open = false;
        break;
      case key::kF1:
      case key::kF2:
      case key::kF3: {
        const int order = k == key::kF1 ? 1 : k == key::kF2 ? 2 : 3;
        // An order the table lacks is ignored.
        if (order <= t.indexCount() && t.setOrder(order).ok()) b.refreshAll();
        break;
      }
      case key::kF7:
        if (l.taxpayers) {
          MOS_PEND();
          b.refreshAll();
        }
        break;
      default:
        // Keys go to the browser first, and only keys it does not use reach the jump of taxpayer
        // lists.
        if (b.applyKey(k)) break;
        if (l.taxpayers && k >= 32 && k <= 255) {
          jump(t, k);
          b.refreshAll();
        }
        break;
    }
  }
  con.showCursor(cursor);
  FECHAJAN(kWindow);
}

// The register in `order` from its first row, the list, then CPF order.
void registerListIn(int order) {
  db::Table* reg = areaTable("9");
  if (!reg) return;
  selectArea("9");
  (void)reg->setOrder(order);
  (void)reg->goTop();
  // Area 9 is current while GERAL runs, and it stays current afterwards because the area before is
  // 9.
  GERAL();
  (void)reg->setOrder(1);
}

}  // namespace

void GERAL() {
  LookupState& ls = lookupState();
  // A list that is already open makes any nested call return at once.
  if (ls.PROG != 0) return;
  // Deleted records are hidden before the list is read, and this is not undone on return.
  db::setHideDeleted(true);
  if (!ls.NAO_HLP) {
    FormReader* reader = FormReader::active();
    ls.QUALHLP = reader ? fieldName(reader->currentName()) : std::string();
  }
  const LookupList* l = lookupListFor(ls.QUALHLP);
  if (!l) return;
  db::Table* t = areaTable(l->area);
  if (!t) return;
  const std::string before = currentArea();
  selectArea(l->area);
  ls.PROG = 1;
  browse(*l, *t);
  // Keys typed while the list was open are discarded, then the area that was current before the
  // call is selected again.
  console().clearKeys();
  ls.PROG = 0;
  selectArea(before);
}

void GERAL1() { registerListIn(2); }

void GERAL4() { registerListIn(3); }

Value GERAL2() {
  LookupState& ls = lookupState();
  // NAO_HLP makes GERAL use the QUALHLP the caller set, not the reader's field.
  const bool saved = ls.NAO_HLP;
  ls.NAO_HLP = true;
  // COD starts at 0, so 0 comes back when no list matches, its table is not open, or the list is
  // left by Ctrl+Enter or by Esc without codOnEsc.
  ls.COD = Value(0);
  GERAL();
  ls.NAO_HLP = saved;
  return ls.COD;
}

}  // namespace zel::data
