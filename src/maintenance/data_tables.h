// The seven tables of a data directory (the declaration tables 1 to 6 and
// the register) with the index files they are opened with, and the rebuild
// every maintenance command does while it holds one exclusive.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/db/table.h"
#include "platform/sys/status.h"

namespace zel::maintenance {

struct DataTable {
  int digit = 0;      // 1..6, 9 the register
  std::string area;
  std::string file;   // DOS path without extension
  std::vector<std::pair<std::string, std::string>> indexes;  // file without extension, key
};

// Tables 1 to 6, then the register, of `dir` (a prefix ending in "\").
std::vector<DataTable> dataTables(const std::string& dir);

// Removes the table's deleted records and builds its index files afresh.
// REQUIRES `t` open exclusive: another workstation would go on writing
// into index files that no longer have a name. A crash in between leaves
// no index, so the next open builds it.
Status packAndIndex(db::Table& t, const DataTable& d);

}  // namespace zel::maintenance
