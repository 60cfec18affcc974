#include "records/work_copy_reads.h"

#include "data/areas.h"
#include "declaration/declaration_state.h"
#include "declaration/recompute_moments.h"
#include "declaration/work_copies.h"

namespace zel::records {

declaration::PropertyRow propertyRow(const db::Table& t) {
  declaration::PropertyRow p;
  p.I2_04 = t.number("I2_04");
  p.RECEXT = t.number("RECEXT");
  p.DESEXT = t.number("DESEXT");
  p.VALUSE = t.number("VALUSE");
  p.RESUS = t.number("RESUS");
  p.OPC20US = t.number("OPC20US");
  p.OPC20RS = t.number("OPC20RS");
  return p;
}

void sumCashBook() {
  if (!data::areaTable(declaration::workCopyArea(5))) return;
  declaration::onCashBookEntryChanged(declaration::declarationState(), declaration::propertyRows(),
                                      declaration::cashBookRows());
}

}  // namespace zel::records
