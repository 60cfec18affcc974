// The editor of one running list (inside the records folder): the mode,
// its table, the browser over the table's rows and the key handling,
// spread over editrur.cpp (the loop and the keys), cell_store.cpp (adding
// records and storing values) and item_lines.cpp (deleting, inserting and
// renumbering lines).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/db/table.h"
#include "platform/sys/value.h"
#include "platform/widgets/browser.h"
#include "records/list_checks.h"
#include "records/list_modes.h"

namespace zel::records {

class ListEditor {
 public:
  ListEditor(ListMode mode, db::Table& table, int sub);
  // The key loop; returns the key the list was left with.
  int run();
  // Draws the rows without a cursor (a list shown under a form).
  void show();

  // ---- cell_store.cpp
  // Adds a record for the mode (the declaration's CPF and activity, a line
  // number, the type of entry) and stands on it; false when the append is
  // refused (nothing is written then).
  bool addRecord();
  // Stores `value` into column `col` of the current record, adding the
  // record first when the cursor stands on the blank row or `newRecord`:
  // the value must fit its field, the record's lock be had; then what
  // depends on the column is recomputed. False when nothing was written.
  bool store(int col, const Value& value, bool newRecord = false);

  // ---- item_lines.cpp
  void deleteRow();
  void insertLine();
  void insertLines();
  void renumberItems();

  // ---- list_keys.cpp
  void orderByColumn(bool addToOrder);  // cash book: Alt O, Alt =
  void showSubtotal();                  // cash book: Alt 3
  void calculatorIntoCell();            // Alt S
  void convertCell();                   // Alt U on the value columns of assets and debts
  void appendClipToDescription();       // assets: Alt J
  // Keys the list handles itself although the session binds them.
  bool ownsKey(int k) const;

  // ---- catalogue_keys.cpp, register_keys.cpp
  // The keys of the catalogues and of the lists that feed them, and of the
  // register's lists: nullopt when `k` is none of them, else whether the
  // list goes on (false: it is left with `leaveKey`).
  std::optional<bool> catalogueKey(int k, int& leaveKey);
  std::optional<bool> registerKey(int k);

 private:
  // editrur.cpp
  void setUpBrowser();
  bool onBlankRow() const { return table_.eof(); }
  const ListColumn& column(int col) const { return mode_.columns.at(static_cast<size_t>(col - 1)); }
  std::string cellText(int col) const;
  int shownWidth(const ListColumn& c) const;
  Value fieldValue(const std::string& field) const;
  bool handleKey(int k, int& leaveKey);
  int editCell(int firstKey);
  int exitMove(int key, int col);
  void enterAppend();
  void leaveAppend();
  void fastEntry();
  void copyCell();
  void pasteCell(bool newRecord);
  void bookInCashBook(const std::string& type);
  CheckContext checkContext() const;
  void redrawAll();
  // cell_store.cpp
  bool writeValue(int col, const Value& value);
  void afterWrite(const ListColumn& c);
  // catalogue_keys.cpp
  void openCatalogue();
  void takeFromCatalogue(const Value& date);
  void storeInCatalogue();
  // register_keys.cpp
  void markAll(const std::string& mark);
  // item_lines.cpp
  std::vector<uint32_t> followingRecords();
  double lineOf() const;
  int propertyPosition();

  ListMode mode_;
  db::Table& table_;
  int sub_;
  std::unique_ptr<Browser> browser_;
};

// ---- mode_setup.cpp
// The mode's table; a shared table no one opened is opened here.
db::Table* modeTable(const ListMode& m);
// Before and after the browse: the mode's order and message.
void beginMode(const ListMode& m, db::Table& t);
void endMode(const ListMode& m, db::Table& t);
// The cash book shows the entries of one type.
void showEntriesOf(db::Table& t, const std::string& type);

// Whether `value` fits a field (a number within its digits, a text within
// its width, the field's type).
bool fitsField(const db::FieldDef& f, const Value& value);

}  // namespace zel::records
