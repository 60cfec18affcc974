// The description catalogues from the lists they feed: Alt+F5 (assets,
// debts) and Alt+F2 (cash book) open the catalogue, whose row taken with
// Ctrl+Enter becomes a new row of the list; Ctrl+Enter in the list stores
// the current description in the catalogue.
#include "data/areas.h"
#include "data/rotirur.h"
#include "platform/console/keys.h"
#include "platform/sys/text.h"
#include "records/editrur.h"
#include "records/list_editor.h"

namespace zel::records {

namespace {

constexpr int kAssetCatalogue = 16;
constexpr int kCashBookCatalogue = 17;

// The catalogue a list feeds, its area and its description field.
struct CatalogueOf {
  int mode;
  const char* area;
  const char* field;
};
CatalogueOf catalogueOf(int listMode) {
  if (listMode == 5) return {kCashBookCatalogue, "23", "DESCR"};
  return {kAssetCatalogue, "22", "DESCRICAO"};
}

// The list's description field.
const char* descriptionField(int listMode) {
  switch (listMode) {
    case 2: return "I8_1";
    case 3: return "I9_1";
    default: return "DESCR";
  }
}

// Debts keep a shorter description than the catalogue's.
constexpr size_t kDebtDescription = 46;

// Whether `t` holds a row whose `field` is `text` (its index is on the
// description; a seek finds the rows that start with it).
bool holds(db::Table& t, const char* field, const std::string& text) {
  if (!t.seek(text).ok()) return false;
  for (; !t.eof(); (void)t.skip(1)) {
    const std::string d = rtrim(t.text(field));
    if (d.compare(0, text.size(), text) != 0) return false;
    if (d == text) return true;
  }
  return false;
}

// A type of entry is C or D; anything else is the list's.
std::string knownType(const std::string& typed, const std::string& current) {
  const std::string t = trim(typed);
  return t == "C" || t == "D" ? t : current;
}

}  // namespace

void showEntriesOf(db::Table& t, const std::string& type) {
  t.setFilter([type](const db::Table& r) { return r.text("TIPOCR") == type; });
}

std::optional<bool> ListEditor::catalogueKey(int k, int& leaveKey) {
  const bool blank = onBlankRow();
  if (mode_.allows(kCatalogue) && k == key::kCtrlEnter) {
    if (blank) return true;
    leaveKey = k;
    return false;
  }
  if (!mode_.allows(kToCatalogue)) return std::nullopt;
  if (k == key::kCtrlEnter) {
    if (!blank) storeInCatalogue();
    return true;
  }
  const bool opens = mode_.mode == 5 ? k == key::kAltF2 : k == key::kAltF5;
  if (!opens) return std::nullopt;
  openCatalogue();
  return true;
}

void ListEditor::openCatalogue() {
  const CatalogueOf cat = catalogueOf(mode_.mode);
  // The cash-book entry the catalogue's row goes in with keeps the date
  // of the entry the catalogue was opened from.
  const Value date = mode_.mode == 5 ? fieldValue("DT_LC") : Value();
  int k = 0;
  {
    NestedList keep;
    k = EDITA(cat.mode);
  }
  data::selectArea(mode_.area);
  (void)table_.goTop();
  if (k == key::kCtrlEnter) takeFromCatalogue(date);
  browser_->goTop();
  redrawAll();
}

void ListEditor::takeFromCatalogue(const Value& date) {
  const CatalogueOf cat = catalogueOf(mode_.mode);
  db::Table* c = data::areaTable(cat.area);
  if (!c || c->eof()) return;
  const std::string text = rtrim(c->text(cat.field));
  const int descCol = mode_.columnOf(descriptionField(mode_.mode));
  if (mode_.mode == 5) {
    ListState& ls = listState();
    const std::string type = knownType(c->text("TIPOCR"), ls.TIPOCR);
    if (type != ls.TIPOCR) {
      // The list goes over to the entries of the catalogue row's type.
      ls.TIPOCR = type;
      showEntriesOf(table_, type);
      mode_.columns[static_cast<size_t>(descCol - 1)].heading = cashBookHeading(type);
      browser_->column(descCol).heading = cashBookHeading(type);
    }
    if (!store(descCol, Value(text), true)) return;
    if (date.isDate() && !date.date().empty()) (void)store(mode_.columnOf("DT_LC"), date);
    return;
  }
  // The new line goes before the list's first one.
  const bool empty = table_.eof();
  const double first = empty ? 0 : table_.number(mode_.lineField);
  const double code = c->number("CODIGO");
  if (!store(descCol, Value(mode_.mode == 3 ? text.substr(0, kDebtDescription) : text), true))
    return;
  if (!empty) (void)store(mode_.columnOf(mode_.lineField), Value(first - 1));
  if (const int codeCol = mode_.columnOf("CODIGO"); codeCol != 0 && code != 0) {
    Value v(code);
    if (runCheck(column(codeCol).check, v, checkContext())) (void)store(codeCol, v);
  }
}

void ListEditor::storeInCatalogue() {
  const CatalogueOf cat = catalogueOf(mode_.mode);
  const std::string text = rtrim(table_.text(descriptionField(mode_.mode)));
  db::Table* c = data::areaTable(cat.area);
  if (text.empty() || !c) return;
  const double code = mode_.mode == 2 ? table_.number("CODIGO") : 0;
  const std::string type = knownType(table_.text("TIPOCR"), listState().TIPOCR);
  const uint32_t at = c->recno();
  data::selectArea(cat.area);
  const int width = c->fields()[static_cast<size_t>(c->fieldIndex(cat.field))].width;
  // A description the catalogue cannot hold whole is not stored cut.
  const bool add = !holds(*c, cat.field, text) && static_cast<int>(text.size()) <= width;
  // A short bounded wait: another terminal appending holds the table a moment only.
  if (add && data::ADD_REC(1.0)) {
    (void)c->put(cat.field, Value(text));
    if (cat.mode == kCashBookCatalogue)
      (void)c->put("TIPOCR", Value(type));
    else
      (void)c->put("CODIGO", Value(code));
    (void)c->unlockRecord(c->recno());
    (void)c->flush();
  } else if (at != 0) {
    (void)c->goTo(at);
  }
  data::selectArea(mode_.area);
}

}  // namespace zel::records
