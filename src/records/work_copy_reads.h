// The cash book's month sums as the list editor takes them, through the
// store's row readers (every live row, whatever filter or order the list
// has set).
#pragma once


namespace zel::records {

// The month sums of the cash book (areas 12 and 15) into the working values.
void sumCashBook();

}  // namespace zel::records
