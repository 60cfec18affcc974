// Tables a command needs all of before it changes any: each opened
// exclusive in turn, a few seconds' wait for each (Esc gives up); when one
// cannot be had, those already had are let go and nothing was changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/table.h"

namespace zel::maintenance {

class HeldTables {
 public:
  HeldTables() = default;
  ~HeldTables() { (void)release(); }
  HeldTables(const HeldTables&) = delete;
  HeldTables& operator=(const HeldTables&) = delete;

  // Opens each of `files` (DOS paths without extension) exclusive, without
  // indexes; a file that does not exist is passed over (nullptr in its
  // place). False when one cannot be had: `missing` is its name and every
  // table had is closed again.
  bool hold(const std::vector<std::string>& files, std::string* missing);

  // The table of files[i], nullptr for a file that does not exist.
  db::Table* at(size_t i) { return i < tables_.size() ? tables_[i].get() : nullptr; }

  // Closes every table; the first failure is returned.
  Status release();

 private:
  std::vector<std::unique_ptr<db::Table>> tables_;
};

}  // namespace zel::maintenance
