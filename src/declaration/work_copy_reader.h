// The rows of the open declaration's work copies that the computation
// reads, taken from their areas (live rows, in the area's order); the row
// each area was on is kept.
#pragma once

#include <vector>

#include "declaration/work_copy_rows.h"

namespace zel::declaration {

std::vector<PropertyRow> propertiesOfWorkCopy();  // area "12"
std::vector<DebtRow> debtsOfWorkCopy();           // area "14"

}  // namespace zel::declaration
