// This terminal's work copies of the open declaration: tables PRA_1 + NUSU
// ... PRA_6 + NUSU of the work directory, open exclusive in areas 11 to 16,
// and their rows as the computation and the save read them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "declaration/declaration_store.h"
#include "declaration/save_transaction.h"
#include "declaration/work_copy_rows.h"
#include "platform/db/table.h"

namespace zel::declaration {

inline constexpr int kWorkCopies = 6;

// DOS path of work copy `digit` (1..6), without extension.
std::string workCopyFile(int digit);
// Area of work copy `digit`: "11" ... "16".
std::string workCopyArea(int digit);

// Writes the rows `recnos` of the stored table `from` as the new work copy
// `digit`, under a temporary name (workCopyFile + ".NEW"); adoptWorkCopies
// then renames every one made into place.
Status stageWorkCopy(int digit, db::Table& from, const std::vector<uint32_t>& recnos);
// Takes every old work copy exclusive (Locked, nothing replaced, when one is
// open elsewhere), drops F4's marker and renames the six staged copies into
// place.
Status adoptWorkCopies();
// Removes the staged copies of a load given up.
void dropStagedWorkCopies();

// Opens the six work copies exclusive in their areas, each with its index
// built afresh (a missing copy is created empty), calling `opened` after
// each. kGaveUp when the user gave up waiting for one another process holds
// (the areas are then closed).
StoreOutcome openWorkCopies(std::string* why, const std::function<void()>& opened = {});
// The area of each work copy and its current record (0 when closed).
std::array<uint32_t, kWorkCopies> workCopyPositions();

// The live rows of an open work copy, in stored order (the cash book in
// date order); the copy's cursor is left where it was.
TableRows workCopyRows(int digit);
// The property row under a table's cursor.
PropertyRow propertyRowOf(const db::Table& t);
std::vector<PropertyRow> propertyRows();
std::vector<DebtRow> debtRows();
std::vector<CashBookRow> cashBookRows();

}  // namespace zel::declaration
