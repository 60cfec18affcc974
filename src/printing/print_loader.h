// A taxpayer's declaration as printed, read from the stored tables of a
// data directory (shared, read only). The print run keeps it in memory: no
// copies are made, so nothing can overwrite the work copies an interrupted
// declaration is recovered from.
#pragma once

#include <string>
#include <vector>

#include "printing/cash_book.h"
#include "printing/schedule_data.h"

namespace zel::printing {

struct PrintedDeclaration {
  Schedule schedule;
  std::vector<CashEntry> cash;      // stored order
  std::vector<std::string> notes;   // stored order
};

struct LoadedForPrint {
  enum Outcome { kLoaded, kGaveUp, kFailed } outcome = kFailed;
  PrintedDeclaration declaration;
  std::string why;  // kFailed: which table, and what went wrong
};

// `dir`: the data directory (DOS, ending in "\"); `atv` " " Brazil, "X"
// abroad. Country names come from the reference table when it opens.
LoadedForPrint loadForPrint(const std::string& dir, const std::string& cpf,
                            const std::string& atv, const std::string& name);

}  // namespace zel::printing
