/*
 * Drives a print run. runPrint sorts the taxpayers by CPF, keeping the order of equal CPFs, and
 * hands them to a Run. The Run loads each taxpayer through the hooks, prints the chosen item and
 * its copies into its PageWriter, and pushes the buffered bytes to the output after every page.
 * The Run's result_ is the shared stop state: an abandonment or a failed write sets it, nothing
 * more is written after that, and the output is abandoned at the end.
 */
#include "printing/print_run.h"

#include <algorithm>

#include "printing/schedule_pages.h"

namespace zel::printing {
namespace {

class Run {
 public:
  Run(const RunChoices& c, const PrinterStrings& p, PrintOutput& out, RunHooks& h, const Reopen& reopen)
      : c_(c), printer_(p), out_(&out), hooks_(h), reopen_(reopen) {}

  RunResult go(std::vector<RunTaxpayer>& taxpayers) {
    for (const auto& who : taxpayers) {
      if (stopped()) break;
      auto loaded = hooks_.load(who);
      if (loaded.outcome != LoadedForPrint::kLoaded) {
        hooks_.skipped(who, loaded.why);
        // A kGaveUp load stops the loop at the next check; any other outcome only skips this
        // taxpayer.
        if (loaded.outcome == LoadedForPrint::kGaveUp) result_.abandoned = true;
        continue;
      }
      if (hooks_.abandonRequested()) {
        result_.abandoned = true;
        break;
      }
      printOne(loaded.declaration);
      if (!result_.failure.ok()) break;
      ++result_.printed;
    }
    // A partly filled last page is ejected before the final flush, so its form feed goes out too.
    if (!stopped() && writer_.line() > 0) writer_.eject();
    flush();
    if (stopped()) {
      out_->abandon();
      result_.abandoned = true;
    }
    return result_;
  }

 private:
  bool stopped() const { return result_.abandoned || !result_.failure.ok(); }

  void flush() {
    if (!result_.failure.ok()) return;
    std::string bytes = writer_.take();
    // take() empties the writer even after an abandonment, so held bytes are dropped rather than
    // sent later.
    if (bytes.empty() || result_.abandoned) return;
    result_.failure = out_->write(bytes);
  }

  // After each page: what was printed goes out, then Esc may stop the run.
  bool pageDone() {
    flush();
    if (stopped()) return false;
    if (hooks_.abandonRequested()) result_.abandoned = true;
    return !stopped();
  }

  void printOne(const PrintedDeclaration& d) {
    const Schedule& s = d.schedule;
    Report r(writer_, printer_, {s.NOMECONTR, s.CPF, s.abroad});
    // A copy count below 1 still prints once.
    for (int copy = 0; copy < std::max(1, c_.copies); ++copy) {
      switch (c_.AQUEIMP) {
        case 1:
          if (c_.AQUEPAG == 3) {
            hooks_.printing(2);
            printPage2(r, s);
          } else {
            hooks_.printing(1);
            printPage1(r, s, c_.AQUEPAG == 1);
          }
          break;
        case 2:
          hooks_.printing(3);
          cashBook(r, d);
          break;
        default:
          hooks_.printing(4);
          printNotes(r, d.notes);
          break;
      }
      // Each copy is flushed as it ends; a stop skips the remaining copies.
      if (!pageDone()) return;
    }
  }

  void cashBook(Report& r, const PrintedDeclaration& d) {
    CashBookOptions o = c_.cash;
    for (;;) {
      printCashBook(r, d.schedule, entriesForMonths(d.cash, o), o);
      if (!c_.single || o.QUEMES == 1) break;
      auto more = hooks_.moreMonths();
      if (!more) break;
      // The months printed so far are finished and handed over first, on a
      // page of their own; a new output takes the next months.
      if (writer_.line() > 0 || writer_.column() > 0) writer_.eject();
      flush();
      if (stopped()) return;
      // The current output is finished before reopen_ is asked, so each batch of months lands in
      // its own output; out_ then points at the new output and the writer starts again from the
      // top of a page.
      Status s = out_->finish();
      if (!s.ok()) {
        result_.failure = s;
        return;
      }
      PrintOutput* next = reopen_ ? reopen_() : nullptr;
      if (!next) return;
      out_ = next;
      writer_.home();
      o = *more;
    }
    if (c_.single && hooks_.wantSummary()) printCashSummary(r, d.schedule);
  }

  const RunChoices& c_;
  PrinterStrings printer_;
  PrintOutput* out_;
  RunHooks& hooks_;
  const Reopen& reopen_;
  PageWriter writer_;
  RunResult result_;
};

}  // namespace

RunResult runPrint(std::vector<RunTaxpayer> taxpayers, const RunChoices& choices,
                   const PrinterStrings& printer, PrintOutput& output, RunHooks& hooks,
                   const Reopen& reopen) {
  std::stable_sort(taxpayers.begin(), taxpayers.end(),
                   [](const RunTaxpayer& a, const RunTaxpayer& b) { return a.CPF < b.CPF; });
  return Run(choices, printer, output, hooks, reopen).go(taxpayers);
}

}  // namespace zel::printing
