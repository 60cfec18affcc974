// The declaration tables ZEL109 ... ZEL609 of a data directory as the load
// and the save reach them: opened with a wait the user can give up, and
// their rows read and written as whole records.
//
// A row is written in one piece (appendRaw), so a process killed in the
// middle leaves either the whole row or none of it; the save's journal
// names rows by record number and by a hash of their bytes, and the
// recovery of a save finds them by the hash alone (a pack renumbers them).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"

namespace zel::declaration::stored {

// DOS path of table `digit` (1..6, 9) of `dir` (a prefix ending in "\"),
// without extension: "C:\DADOS\ZEL309".
std::string tableFile(const std::string& dir, int digit);

struct Opened {
  enum Outcome { kOpen, kGaveUp, kFailed } outcome = kFailed;
  std::unique_ptr<db::Table> table;  // with its CPF+ATV_EXTER index controlling
  std::string why;                   // kFailed: what went wrong
};

// Opens table `digit` of `dir`, waiting while another terminal holds it
// with `waitingText` on the message line and, after a few seconds, Esc to
// give up. A missing table of the current data directory is created and a
// missing or damaged index built again first (an exclusive open builds it
// itself).
Opened open(const std::string& dir, int digit, bool exclusive, std::string_view waitingText);

// The register ZEL909 of `dir`, shared, with the index files of its three
// orders that exist (the CPF order controlling); nullptr with `why` set
// when it does not open.
std::unique_ptr<db::Table> openRegister(const std::string& dir, std::string* why);

// Record numbers of the live rows of CPF + activity, through the index.
std::vector<uint32_t> declarationRows(db::Table& t, const std::string& cpf, const std::string& atv);

// Hash of a record's fields (the deletion byte left out).
uint64_t rowHash(std::string_view record);

// A record of layout `from` rewritten for layout `to`, fields matched by
// name (the same bytes when the layouts agree), owned by CPF + activity and
// not deleted.
std::string convertRow(const db::DbfLayout& from, std::string_view record,
                       const db::DbfLayout& to, const std::string& cpf, const std::string& atv);

// The register's row of `cpf`, looked up in CPF order whatever order
// controls; the order is given back and the cursor left on the row found
// (0 when none, the cursor then where it was).
uint32_t findTaxpayer(db::Table& reg, const std::string& cpf);

}  // namespace zel::declaration::stored
