// The rows of the properties and cash-book work copies as the computation
// takes them: every live row in stored order, whatever filter or order the
// list has set; the table is left on the row it was on.
#pragma once

#include <vector>

#include "declaration/work_copy_rows.h"
#include "platform/db/table.h"

namespace zel::records {

std::vector<declaration::PropertyRow> propertyRows(db::Table& t);
std::vector<declaration::CashBookRow> cashBookRows(db::Table& t);
declaration::PropertyRow propertyRow(const db::Table& t);  // the current row

// Each live record's number, in stored order.
std::vector<uint32_t> liveRecords(db::Table& t);

// The month sums of the cash book (areas 12 and 15) into the working values.
void sumCashBook();

}  // namespace zel::records
