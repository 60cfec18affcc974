// The monthly tables (modes 4 and 7): twelve months of money held as text
// in the declaration's working values (REND_RURAL, CALC_MENS), shown and
// edited in the browser over the array's rows, with the recomputation
// that follows each change.
//
// Mode 4, the receipts and expenses of screen 2: typed as totals, or with
// Alt A summed from the cash book, whose entries of the column's type
// Enter opens; the annual totals and the month marks follow every change.
// Mode 7, the conversion table: the other currency of every month, and
// the totals row, follow a change; its total in reais is left in QCR.
#pragma once

#include "records/list_modes.h"

namespace zel::records {

// Runs monthly table `m` (mode 4 or 7); while SO_MOS is 0 it is only
// drawn. Returns the key it was left with.
int MBROWSE(const ListMode& m);

}  // namespace zel::records
