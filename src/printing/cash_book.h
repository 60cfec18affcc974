// The printed cash book of one taxpayer: month pages with running
// balances and a filler down the empty lines, the opening and closing
// terms when all months are printed, the one-page summary of the months,
// and the taxpayer's notes.
#pragma once

#include <string>
#include <vector>

#include "platform/sys/date.h"
#include "printing/report.h"
#include "printing/schedule_data.h"

namespace zel::printing {

struct CashEntry {
  Date DT_LC;
  std::string DESCR;
  double VALOR = 0;
  int NROIMO = 0;       // property (its position in the list), 0 none
  std::string TIPOCR;   // "C" receipt, anything else expense
};

struct CashBookOptions {
  int QUEMES = 1;        // 1 all months, 2 one month, 3 a range
  int MES_INIC = 1;
  int MES_FINAL = 12;
  bool AVANCA_PAG = false;  // each month on its own pages
  bool CALC_SALD = false;   // carry in the balance of the earlier months
};

// The entries the options keep: those of the chosen months, in date order
// (entries without a date are kept out by the book itself).
std::vector<CashEntry> entriesForMonths(std::vector<CashEntry> entries, const CashBookOptions& o);

// The book of the given entries (already filtered); nothing at all when
// none of them has a date. `s` gives the properties' participation and the
// monthly totals the carried balance comes from.
void printCashBook(Report& r, const Schedule& s, const std::vector<CashEntry>& entries,
                   const CashBookOptions& o);

// The summary of the twelve months on a page of its own.
void printCashSummary(Report& r, const Schedule& s);

// The notes, one a line, under the taxpayer's CPF and name; nothing when
// there are none. The page is not ejected at the end.
void printNotes(Report& r, const std::vector<std::string>& notes);

}  // namespace zel::printing
