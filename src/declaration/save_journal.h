// The journal of a save: what it is about to change, written to the work
// directory (one file per terminal) and forced to disk before the first
// change, marked committed once every new row is on disk, removed after
// the last change. A save interrupted at any point is completed (committed)
// or undone (not committed) from it; see save_transaction.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/status.h"

namespace zel::declaration {

struct JournalTable {
  int digit = 0;
  uint32_t countBefore = 0;  // records before the new rows were appended
  // Rows replaced: record and hash. The record number serves the save
  // itself; a recovery goes by the hash (a pack may have renumbered them).
  std::vector<std::pair<uint32_t, uint64_t>> old;
  std::vector<uint64_t> fresh;  // hashes of the new rows, appended in this order
};

// One register field the save writes in place: its bytes before and after.
struct JournalField {
  std::string name;
  std::string before, after;
};

struct Journal {
  std::string CPF, ATV, dir;  // the declaration and its data directory
  bool committed = false;
  std::vector<JournalTable> tables;
  // The register row: appended (a new taxpayer, the new row's hash) or
  // changed in place field by field.
  bool registerAppended = false;
  uint64_t registerHash = 0;
  std::vector<JournalField> registerFields;
};

// DOS path of this terminal's journal: LOCTRAB + "PRA_J" + NUSU + ".JNL".
std::string journalFile();

// Writes the journal under a temporary name, forces it to disk and renames
// it into place.
Status writeJournal(const Journal& j);
// The journal left by a save of this terminal; nullopt when there is none.
// Corruption when the file cannot be read as one.
Result<std::optional<Journal>> readJournal();
Status removeJournal();

}  // namespace zel::declaration
