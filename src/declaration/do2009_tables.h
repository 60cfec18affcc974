// The DO2009 program's tables as the hand-over reaches them: the list of
// DO2009 directories of this terminal (table 36), and the tables IMP0909
// and IMP0109 of one such directory, opened shared in area "8" with the
// index file named like the table, which orders them by CPF.
//
// These files belong to another program, which may be using them: nothing
// is created, packed or reindexed here.
#pragma once

#include <string>
#include <string_view>

namespace zel::declaration::do2009 {

inline constexpr std::string_view kArea = "8";
inline constexpr std::string_view kContributors = "IMP0909";
inline constexpr std::string_view kRural = "IMP0109";

// Shown while a DO2009 table is held by another terminal or program.
std::string busyText();

enum class Opened {
  kOpen,     // open in area "8", CPF order
  kMissing,  // the table or its index file is not there (told)
  kGaveUp,   // held elsewhere and the user gave up with Esc
  kFailed,   // could not be read (told)
};

// Opens dir + table + ".DBF" in area "8" with dir + table + ".NTX"
// attached; `dir` ends in a backslash. A missing file is told with the
// notice "Arquivo <file> näo localizado!", a table held elsewhere waits
// offering Esc, another failure is told in an alert. Area "8" is empty
// unless the answer is kOpen.
Opened openTable(const std::string& dir, std::string_view table);

// Whether dir + table has its table file and its index file; the first
// one missing is told as openTable tells it.
bool tablePresent(const std::string& dir, std::string_view table);

struct Search {
  enum Outcome { kFound, kNotFound, kGaveUp } outcome = kNotFound;
  // The directory found (with its backslash), or the last one tried.
  std::string dir;
};

// Looks for the taxpayer `cpf` in IMP0909 of each directory of table 36,
// from its first row: a directory that does not exist is passed over, one
// without IMP0909 or its index is told and passed over. Found: IMP0909
// stays open in area "8" on the taxpayer's row, which is selected. Not
// found anywhere: the alert that asks for the DO2009 directories. Table 36
// keeps its row (it is opened for the search when it was not open).
Search findTaxpayer(const std::string& cpf);

// The alert text of a taxpayer found in no DO2009 directory.
std::string notFoundText(const std::string& cpf);

}  // namespace zel::declaration::do2009
