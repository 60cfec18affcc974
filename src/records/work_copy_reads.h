// What the list editor reads from the declaration's work copies: the
// property row under the cursor, and the cash book's month sums taken
// through the store's row readers (every live row, whatever filter or
// order the list has set).
#pragma once

#include "declaration/work_copy_rows.h"
#include "platform/db/table.h"

namespace zel::records {

declaration::PropertyRow propertyRow(const db::Table& t);  // the current row

// The month sums of the cash book (areas 12 and 15) into the working values.
void sumCashBook();

}  // namespace zel::records
