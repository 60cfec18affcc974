// The list modes as data: for each mode the table's area, the frame, the
// window it opens, the footer, where Enter wraps, the keys it allows and
// its columns (heading, what the cell shows, the field an edit writes, the
// picture, the check and the help key). One editor (editrur.h) reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zel::records {

// The check a column runs when its cell is left, and what follows a write.
enum class Check {
  kNone,
  kExploitation,      // property "Cod": a menu turns a wrong code into a valid one
  kShare,             // property "% Part": 0 to 100
  kCondition,         // property "Cond": a menu turns a wrong code into a valid one
  kCountry,           // a country of TABPAIS, or the country list
  kPropertyValue,     // abroad receipts, expenses, rate: the row's results follow
  kComputed,          // abroad results: never edited
  kAssetDescription,  // the description box while editing
  kAssetCode,         // a code of CODABENS, or the code list
  kAssetSituation,    // 0 to 4; a sale or purchase may be booked in the cash book
  kDebtDescription,   // the description box while editing
  kDebtValue,         // the debt totals follow
  kCashBook,          // the month sums follow
  kPropertyNumber,    // the month sums follow; a property of the list or none
  kEntryType,         // "C" or "D", else the list's type
  kDirectoryMark,     // "S", "N" or blank; "S" switches to the directory
  kDirectoryName,     // not blank; created when missing
  kDo2009Directory,   // not blank; a host path becomes its DOS form
  kMark,              // "S", "N" or blank
};

struct ListColumn {
  std::string heading;  // CP850
  std::string field;    // the field an edit reads and writes (and the help key)
  std::string mask;
  Check check = Check::kNone;
  // The cell shows the first `shown` characters of the field; 0 shows the
  // field through the mask.
  int shown = 0;
  // The cell shows the description of the status code the field holds.
  bool showsStatus = false;
};

// Keys a mode allows beyond moving, editing and leaving.
enum ListKeys : unsigned {
  kDelete = 1u << 0,          // Del
  kInsertLines = 1u << 1,     // Ins, Alt L, Alt R (item lists)
  kInsertBlank = 1u << 2,     // Ins appends a blank row (directory lists)
  kAppend = 1u << 3,          // a blank row below the last one
  kDeclarationRow = 1u << 4,  // rows carry the declaration's CPF and activity
  kLineNumbers = 1u << 5,     // rows carry a line number of ten per record
  kFastEntry = 1u << 6,       // cash book: Enter on the last column adds the next entry
  kTypeOfEntry = 1u << 7,     // cash book: rows carry the list's TIPOCR
  kScreenKeys = 1u << 8,      // a declaration screen's list: help, calculator, clock, save
  kCatalogue = 1u << 9,       // Ctrl+Enter takes the current row and leaves
  kToCatalogue = 1u << 10,    // the description catalogue: opened, and fed by Ctrl+Enter
  kRegisterKeys = 1u << 11,   // F1, F2, F3 order the register by name, CPF, status
  kMarkAll = 1u << 12,        // Alt+= and Alt+- mark and unmark every row
  kKeepsPlace = 1u << 13,     // starts on the table's current row, not the first
  kMonthArray = 1u << 14,     // a monthly table: the array browser over the working values
  kNoConverter = 1u << 15,    // the session's Alt U converter is away while it runs
};

struct ListMode {
  int mode = 0;
  std::string area;
  int top = 0, left = 0, bottom = 0, right = 0;
  int window = 0;  // 0 the caller's screen; 2, 3 or 6 a framed window slot
  int footer = 0;  // help line shown while it runs; 0 none
  int ultPos = 1;  // the column at which Enter goes on to the next row
  unsigned keys = 0;
  std::string lineField;  // the line-number field of item lists
  std::string headSep;  // CP850
  std::vector<ListColumn> columns;
  int frozen = 0;       // leading columns the cursor never stands in
  int order = 0;        // the table's order while it runs (0: as it is)
  std::string message{};  // message line while it runs (CP850)

  bool allows(ListKeys k) const { return (keys & k) != 0; }
  // Column position (1-based) of a field; 0 when no column edits it.
  int columnOf(std::string_view field) const;
};

// What the columns of some modes depend on.
struct ModeContext {
  bool abroad = false;       // CTIPOATV "X"
  std::string entryType = "C";  // TIPOCR of the cash book
  int command = 0;              // OPCAO_1: the command the register list marks for
};

// Mode `mode` as it runs in `ctx`; a mode number without a list gives a
// mode 0 with no columns.
ListMode listMode(int mode, const ModeContext& ctx);

// The cash-book description heading, by the type of entry.
std::string cashBookHeading(std::string_view entryType);

}  // namespace zel::records
