/*
 * Sums the cash book's months into the working values, but only when the cash book's work copy is
 * open; otherwise nothing changes.
 */
#include "records/work_copy_reads.h"

#include "data/areas.h"
#include "declaration/declaration_state.h"
#include "declaration/recompute_moments.h"
#include "declaration/work_copies.h"

namespace zel::records {

void sumCashBook() {
  if (!data::areaTable(declaration::workCopyArea(5))) return;
  declaration::onCashBookEntryChanged(declaration::declarationState(), declaration::propertyRows(),
                                      declaration::cashBookRows());
}

}  // namespace zel::records
