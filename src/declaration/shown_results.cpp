/*
 * Writes the computed values of the open declaration onto its screens from one table, kShown,
 * which gives each ResultView its screen positions, display masks and accessors on the shared
 * DeclarationState. showResults walks the table and skips entries meant only for the other kind of
 * activity. It formats each remaining value through its mask and writes it; the debt totals take a
 * colour of their own, while the rest keep the attribute already on screen. The monthly view also
 * redraws the month marks and their legend.
 */
#include "declaration/shown_results.h"

#include <string>

#include "declaration/declaration_state.h"
#include "declaration/livestock_stocks.h"
#include "declaration/screen_layouts.h"
#include "platform/console/colour.h"
#include "platform/console/console.h"
#include "platform/sys/cp850.h"
#include "platform/sys/value.h"
#include "platform/ui/mask.h"
#include "screen/console.h"

namespace zel::declaration {

namespace {

constexpr const char* kMoney = "@Ez 999,999,999.99";
constexpr const char* kDebt = "@Ez 99,999,999.99";
constexpr const char* kCount = "@Ez 999,999";

// Which kind of activity an entry applies to; kBoth shows it for either kind.
enum class Only { kBoth, kBrazil, kAbroad };

struct ShownValue {
  ResultView view;
  int row, col;
  const char* mask;
  double (*value)(const DeclarationState&);
  Only only = Only::kBoth;
};

// Accessor for the I-th final stock, so the herd rows can sit in the table as plain function
// pointers; finalStocks is called once for each stock shown.
template <size_t I>
double stock(const DeclarationState& d) {
  return finalStocks(d)[I];
}

// Entries of a view are written in table order. I4_01 and I4_02 appear both on the monthly view
// and in the result box, so a change in where they stand must touch both entries; in the result
// box I4_02 is shown only for an activity in Brazil.
const ShownValue kShown[] = {
    {ResultView::kPropertyTotals, 20, 23, kMoney, [](const DeclarationState& d) { return d.NTOTUS; }, Only::kAbroad},
    {ResultView::kPropertyTotals, 20, 63, kMoney, [](const DeclarationState& d) { return d.NTOT20US; }, Only::kAbroad},
    {ResultView::kPropertyTotals, 21, 63, kMoney, [](const DeclarationState& d) { return d.NTOT20RS; }, Only::kAbroad},
    {ResultView::kMonthlyTotals, 19, 32, kMoney, [](const DeclarationState& d) { return d.I4_01; }},
    {ResultView::kMonthlyTotals, 19, 47, kMoney, [](const DeclarationState& d) { return d.I4_02; }},
    {ResultView::kResultBox, 5, 63, kMoney, [](const DeclarationState& d) { return d.I4_01; }},
    {ResultView::kResultBox, 6, 63, kMoney, [](const DeclarationState& d) { return d.I4_02; }, Only::kBrazil},
    {ResultView::kResultBox, 7, 63, kMoney, [](const DeclarationState& d) { return d.I4_03; }},
    {ResultView::kResultBox, 8, 63, kMoney, [](const DeclarationState& d) { return d.I4_04; }},
    {ResultView::kResultBox, 9, 63, kMoney, [](const DeclarationState& d) { return d.I4_05; }},
    {ResultView::kResultBox, 10, 63, kMoney, [](const DeclarationState& d) { return d.I4_06; }},
    {ResultView::kResultBox, 11, 63, kMoney, [](const DeclarationState& d) { return d.I4_07; }},
    {ResultView::kResultBox, 14, 63, kMoney, [](const DeclarationState& d) { return d.I5_08; }},
    {ResultView::kResultBox, 19, 63, kMoney, [](const DeclarationState& d) { return d.I6_10; }},
    {ResultView::kHerdStocks, 10, 71, kCount, stock<0>},
    {ResultView::kHerdStocks, 12, 71, kCount, stock<1>},
    {ResultView::kHerdStocks, 14, 71, kCount, stock<2>},
    {ResultView::kHerdStocks, 16, 71, kCount, stock<3>},
    {ResultView::kHerdStocks, 18, 71, kCount, stock<4>},
    {ResultView::kDebtTotals, 19, 36, kDebt, [](const DeclarationState& d) { return d.TOT_DIV2; }},
    {ResultView::kDebtTotals, 19, 50, kDebt, [](const DeclarationState& d) { return d.TOT_DIV3; }},
    {ResultView::kDebtTotals, 19, 64, kDebt, [](const DeclarationState& d) { return d.TOT_DIV4; }},
};

// The month marks of screen 2 and, when some month is marked, the legend.
void showMonthMarks(const DeclarationState& d) {
  bool marked = false;
  for (int m = 0; m < kMonths; ++m) {
    const char mark = d.MES_NEG[static_cast<size_t>(m)];
    // Once any month holds '*', marked stays true for the rest of the loop.
    marked = marked || mark == '*';
    console().sayKeepAttr(m + 6, 29, std::string(1, mark));
  }
  const std::string_view legend = "* indica despesa maior que receita";
  // Without a mark, the legend is overwritten with blanks of the same length, which clears a
  // legend left by an earlier call.
  console().sayKeepAttr(23, 21, marked ? std::string(legend) : std::string(legend.size(), ' '));
}

}  // namespace

void showResults(ResultView v) {
  const DeclarationState& d = declarationState();
  const bool isAbroad = abroad();
  // The debt totals stand in a colour of their own under the list.
  const Attr debtAttr = parseColourPair(screenState().COR_1_CLI).value_or(0x07);
  for (const ShownValue& s : kShown) {
    if (s.view != v) continue;
    // abroad() is read once before the loop, so all entries of one call agree on the kind of
    // activity.
    if ((s.only == Only::kBrazil && isAbroad) || (s.only == Only::kAbroad && !isAbroad)) continue;
    const std::string text = transform(Value(s.value(d)), s.mask);
    if (v == ResultView::kDebtTotals)
      console().say(s.row, s.col, text, debtAttr);
    else
      console().sayKeepAttr(s.row, s.col, text);
  }
  if (v == ResultView::kMonthlyTotals) showMonthMarks(d);
}

}  // namespace zel::declaration
