// The cash book's keys beyond editing (mode 5): the orders built on its
// columns (Alt O, Alt =) in a scratch index of this terminal, and the
// subtotal between two marked entries (Alt 2, Alt 3). The type filter
// stays in force under any order and the subtotal sums what is shown.
#pragma once

#include <string>

#include "platform/db/table.h"

namespace zel::records {

// The scratch order index of this terminal (LOCTRAB, named with NUSU):
// the work directory may be shared by several terminals.
std::string cashBookOrderFile();

// Mode 5 starts: every order is removed (the work copy's own index stays
// attached, so that it follows the edits) and the subtotal's start mark
// is the first record in stored order.
void startCashBook(db::Table& t);
// Mode 5 ends: the scratch order is dropped and its file removed.
void endCashBook(db::Table& t);

// The key of column `col` (1 to 4) of the cash book.
std::string cashBookColumnKey(int col);

// Orders the cash book on `key` alone, or, with `addToOrder`, on the
// scratch order's key followed by it; the table stays on its record.
// False (told to the user) when the index cannot be built: the list is
// then in stored order.
bool orderCashBook(db::Table& t, const std::string& key, bool addToOrder);
// The key of the order in force; empty in stored order.
std::string cashBookOrderKey(const db::Table& t);

// The subtotal's start mark: the current record and its description.
void markSubtotalStart(const db::Table& t);
// The sum of VALOR over the entries shown, from the start mark to the
// record `endRecno` (included), or to the last entry when the end does not
// come after the start; 0 when the start mark is not among the entries
// shown. The table is left where it was.
double subtotalTo(db::Table& t, uint32_t endRecno);

}  // namespace zel::records

namespace zel::records {

// Cash-book entries whose property number (a position in the properties
// list) is `position` or a later one: a deletion at `position` changes
// what they refer to.
int entriesFromProperty(int position);
// After the property at `position` was deleted: its entries name no
// property, and the later ones follow their property down one place.
// False when an entry could not be written (the user is told).
bool dropPropertyFromCashBook(int position);

}  // namespace zel::records
