// The keys of the register's lists (the taxpayers to mark, the status
// list): F1, F2 and F3 order them by name, CPF and status; Alt+= and Alt+-
// mark and unmark every taxpayer under the table's lock.
#include "data/areas.h"
#include "data/rotirur.h"
#include "platform/console/keys.h"
#include "records/list_editor.h"

namespace zel::records {

namespace {

// The register's orders: 1 CPF, 2 name, 3 status.
int orderOf(int k) {
  switch (k) {
    case key::kF1: return 2;
    case key::kF2: return 1;
    case key::kF3: return 3;
    default: return 0;
  }
}

}  // namespace

std::optional<bool> ListEditor::registerKey(int k) {
  if (mode_.allows(kRegisterKeys)) {
    if (const int order = orderOf(k); order != 0) {
      (void)table_.setOrder(order);
      browser_->goTop();
      redrawAll();
      return true;
    }
  }
  if (mode_.allows(kMarkAll)) {
    if (k == key::kAltEquals || k == key::kAltPlusKeypad) {
      markAll("S");
      return true;
    }
    if (k == key::kAltMinus) {
      markAll(" ");
      return true;
    }
  }
  return std::nullopt;
}

void ListEditor::markAll(const std::string& mark) {
  data::selectArea(mode_.area);
  // Every row or none: the table's lock first, with a bounded wait.
  if (!data::FIL_LOCK(2.0)) return;
  for (Status s = table_.goTop(); s.ok() && !table_.eof(); s = table_.skip(1))
    (void)table_.put("IMPRE", Value(mark));
  (void)table_.flush();
  (void)table_.unlockAll();
  browser_->goTop();
  redrawAll();
}

}  // namespace zel::records
