// The printed schedule of one taxpayer: page 1 (properties, receipts and
// expenses, the result, what carries into the next year) and page 2
// (livestock, assets, debts).
#pragma once

#include "printing/report.h"
#include "printing/schedule_data.h"

namespace zel::printing {

// Page 1; with `withPage2` page 2 follows on the same sheet when there is
// room, otherwise the sheet is ejected.
void printPage1(Report& r, const Schedule& s, bool withPage2);
// Page 2 on its own sheet.
void printPage2(Report& r, const Schedule& s);

// What page 2 continues from page 1 with (exposed for the page-1 flow).
void page2Body(Report& r, const Schedule& s);

// The twelve months' receipts and expenses with their totals, from
// "RECEITAS E DESPESAS" over the current line to the closing rule; `pitch`
// is sent before the first rule (empty: none).
void monthTable(Report& r, const std::array<double, 12>& receipts,
                const std::array<double, 12>& expenses, double totalReceipts,
                double totalExpenses, const std::string& pitch);

}  // namespace zel::printing
