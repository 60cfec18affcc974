/*
 * Opens a list of tables exclusive, one after another, and keeps each at the same position as its
 * file, so at(i) matches files[i]. A hold starts by closing whatever an earlier hold left. A
 * failure part-way closes everything already opened, so the object ends up holding every existing
 * table or none.
 */
#include "maintenance/held_tables.h"

#include "data/data_state.h"
#include "data/wait_offering_esc.h"
#include "platform/sys/cp850.h"

namespace zel::maintenance {

namespace {
// Attempts, a second apart, before a table held elsewhere is given up.
constexpr int kTries = 5;
}  // namespace

bool HeldTables::hold(const std::vector<std::string>& files, std::string* missing) {
  (void)release();
  data::DataState& st = data::dataState();
  for (const std::string& file : files) {
    const std::string host = st.host(file + ".DBF");
    if (!st.files().exists(host)) {
      tables_.push_back(nullptr);
      continue;
    }
    std::unique_ptr<db::Table> table;
    int tries = 0;
    Status s = data::waits::untilDoneOrEsc(
        [&] {
          auto r = db::Table::open(st.files(), host, db::OpenMode::kExclusive);
          if (!r.ok()) {
            // A bounded wait: the user is not kept at a table held for long.
            if (r.status().code() == StatusCode::kLocked && ++tries >= kTries)
              return Status::NotSupported("held elsewhere");
            return r.status();
          }
          table = std::move(*r);
          return Status::OK();
        },
        std::string("Aguardando o arquivo "_cp) + file + ".DBF");
    if (!s.ok()) {
      if (missing) *missing = file;
      (void)release();
      return false;
    }
    tables_.push_back(std::move(table));
  }
  return true;
}

Status HeldTables::release() {
  Status first = Status::OK();
  // Closing goes on after a failure, so every table is closed; only the first error is returned.
  for (auto& t : tables_) {
    if (!t) continue;
    Status s = t->close();
    if (first.ok() && !s.ok()) first = s;
  }
  tables_.clear();
  return first;
}

}  // namespace zel::maintenance
