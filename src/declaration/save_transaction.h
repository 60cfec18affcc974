// Replacing a declaration's stored rows so that nothing is ever lost.
//
// Tables 1 to 6 are held exclusive, in that order, for the whole change
// (a load holds table 1 exclusive while it copies, so it never sees half a
// save). The journal names the rows to be replaced and the rows to come
// before anything is written; the new rows are appended and forced to
// disk, the register row written, the journal marked committed, and only
// then are the old rows deleted. Any failure, and a process killed at any
// point, leaves either the old declaration or the new one whole: what the
// journal names is undone (not committed) or completed (committed), in the
// same run or the next time the declaration command starts.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "declaration/declaration_store.h"
#include "platform/db/table.h"
#include "platform/sys/value.h"

namespace zel::declaration {

// The rows of one table the save puts in place of the stored ones, as
// records of the work copy's layout.
struct TableRows {
  int digit = 0;
  db::DbfLayout layout;
  std::vector<std::string> records;
};

struct SaveRequest {
  std::string dir, CPF, ATV;
  std::vector<TableRows> tables;  // in digit order
  // The register fields this declaration owns, written in place under the
  // row's lock; for a taxpayer not yet registered, the whole new row.
  std::vector<std::pair<std::string, Value>> ownedFields;
  std::vector<std::pair<std::string, Value>> newRow;
  // Called with the register row as re-read under its lock.
  std::function<void(const db::Table&)> reread;
  // Called as each table's new rows and then the register row are written.
  std::function<void()> progress;
};

struct SaveResult {
  SaveResult() = default;
  SaveResult(StoreOutcome o, std::string w) : outcome(o), why(std::move(w)) {}

  StoreOutcome outcome = StoreOutcome::kFailed;
  std::string why;  // kFailed: the reason, for the user
  // kDone of finishJournal: the declaration's CPF and the tables (DOS
  // paths) whose rows of it could not be made the old or the new ones whole
  // (another program changed them meanwhile); rows it does not know are
  // left there.
  std::string CPF;
  std::vector<std::string> notWhole;
};

// The waiting text while another terminal holds a table being saved.
std::string savingWaitText();

SaveResult commitDeclaration(const SaveRequest& rq);

// Completes or undoes what this terminal's journal names, finding the rows
// by their content (a pack may have renumbered them); kDone when there is
// no journal.
SaveResult finishJournal();

}  // namespace zel::declaration
