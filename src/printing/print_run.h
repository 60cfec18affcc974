// A print run over one, several or all taxpayers: each one's declaration
// is read, its chosen item printed (all copies), and the bytes reach the
// output page by page. Esc between pages may abandon the run; a taxpayer
// whose tables cannot be read is skipped with a message, never printed
// from someone else's data.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "printing/cash_book.h"
#include "printing/print_loader.h"
#include "printing/print_output.h"
#include "printing/report.h"

namespace zel::printing {

struct RunChoices {
  int AQUEIMP = 1;  // 1 schedule, 2 cash book, 3 notes
  int AQUEPAG = 1;  // schedule: 1 all pages, 2 page 1, 3 page 2
  int copies = 1;   // NRO_VIAS
  bool single = true;  // one taxpayer (AQUECON 1): the cash book asks more
  CashBookOptions cash;
};

struct RunTaxpayer {
  std::string CPF;
  std::string NOMECONTR;
};

// What the run asks of its surroundings (the screen, the keyboard).
class RunHooks {
 public:
  virtual ~RunHooks() = default;
  virtual LoadedForPrint load(const RunTaxpayer& who) = 0;
  // Between pages: Esc pressed and abandoning confirmed.
  virtual bool abandonRequested() = 0;
  // A taxpayer left out, and why.
  virtual void skipped(const RunTaxpayer& who, const std::string& why) = 0;
  // What is being printed (page 1 to 4).
  virtual void printing(int page) { (void)page; }
  // One taxpayer's cash book: the options of more months to print, or
  // nothing. The output printed so far is then finished and the Reopen
  // given to runPrint opens the next one.
  virtual std::optional<CashBookOptions> moreMonths() { return std::nullopt; }
  virtual bool wantSummary() { return false; }
};

struct RunResult {
  bool abandoned = false;
  int printed = 0;       // taxpayers printed
  Status failure;        // a write or hand-over that failed (the run counts as abandoned)
};

// Reopens the output for more cash-book months; nullptr ends the item.
using Reopen = std::function<PrintOutput*()>;

RunResult runPrint(std::vector<RunTaxpayer> taxpayers, const RunChoices& choices,
                   const PrinterStrings& printer, PrintOutput& output, RunHooks& hooks,
                   const Reopen& reopen = {});

}  // namespace zel::printing
