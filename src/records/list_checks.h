// The checks the list editor runs on single columns when a cell is left:
// the menus that turn a wrong code into a valid one, the lookups in the
// asset-code and country tables, the participation limit, the type of a
// cash-book entry, the asset situation and its offer to book the sale or
// purchase in the cash book.
//
// Each takes the value typed and answers whether it is accepted; a check
// that replaces a value (a menu, a lookup list, a default) puts the
// replacement into `value` and always accepts. None writes to a table:
// the editor stores the accepted value through the column.
#pragma once

#include <functional>
#include <string>

#include "platform/sys/value.h"
#include "records/list_modes.h"

namespace zel::records {

// What a check needs from around it.
struct CheckContext {
  int cursorRow = 0;        // screen row of the cell (the condition menu goes near it)
  std::string entryType;    // TIPOCR of the list the catalogue was opened from
  bool typedTotals = true;  // SO_TOTAL: the monthly figures are typed, not booked
  // Books an asset's sale ("C") or purchase ("D") in the cash book.
  std::function<void(const std::string& type)> book;
};

// Participation: 0 to 100; otherwise the notice and refused.
bool VAL_PART(double share);
// Kind 1: exploitation code (10 to 15, 19); kind 3: condition (1 to 6).
// A wrong code opens the menu of valid ones until a valid one is chosen.
int VAL_COD(int value, int kind, int cursorRow = 0);
// A country of TABPAIS (its name on the message line), or the country
// chosen in the list; three blanks when the list is left without one.
std::string TES_PAIS(const std::string& code);
// An asset code of CODABENS (its name on the message line), or the code
// chosen in the list; 0 when the list is left without one.
int TES_COD(int code);
// Type of a cash-book catalogue entry: "C" or "D", else `current`.
std::string entryTypeOf(const std::string& typed, const std::string& current);
// The asset situation: 0 after a code above 4 (shown the codes); 1 to 4
// while the figures come from the cash book offer the booking.
int TES_SIT(int code, const CheckContext& ctx);

// Runs the check of a column on `value`; false refuses it.
bool runCheck(Check check, Value& value, const CheckContext& ctx);

}  // namespace zel::records
