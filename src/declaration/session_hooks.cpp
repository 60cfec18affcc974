/*
 * Supplies the two screen hooks a declaration command uses and installs them for the lifetime of a
 * SessionHooks object. recomputeAndShow sends each Moment to its computation on the shared
 * declaration state, then redraws the matching result view. pickStatusFromList runs the status
 * pick list over table 44. The constructor copies the current hooks before overwriting them, and
 * the destructor writes that copy back, so the hooks in place before the command return when it
 * ends.
 */
#include "declaration/session_hooks.h"

#include <string>

#include "data/areas.h"
#include "data/lookup_lists.h"
#include "data/rotirur.h"
#include "declaration/activity.h"
#include "declaration/declaration_state.h"
#include "declaration/livestock_stocks.h"
#include "declaration/recompute_moments.h"
#include "declaration/shown_results.h"
#include "declaration/work_copies.h"

namespace zel::declaration {

namespace {
constexpr int kStatusTable = 44;
}  // namespace

bool recomputeAndShow(Moment m, std::string_view key) {
  DeclarationState& d = declarationState();
  switch (m) {
    case Moment::kPropertyTotals:
      onPropertiesAbroadChanged(d, propertyRows());
      showResults(ResultView::kPropertyTotals);
      break;
    case Moment::kMonthlyTotals:
      onMonthlyTableChanged(d);
      showResults(ResultView::kMonthlyTotals);
      break;
    case Moment::kResultBox:
    case Moment::kOption:
    case Moment::kLine10:
      onResultBoxInput(d, currentActivity());
      showResults(ResultView::kResultBox);
      break;
    case Moment::kHerdField:
      // A herd field the stock check refuses stops here: nothing is redrawn, and false tells the
      // screen the entry was not accepted.
      if (!herdFieldAccepted(d, key)) return false;
      showResults(ResultView::kHerdStocks);
      break;
    case Moment::kHerdStocks: showResults(ResultView::kHerdStocks); break;
    case Moment::kDebtTotals:
      onDebtsChanged(d, debtRows());
      showResults(ResultView::kDebtTotals);
      break;
  }
  return true;
}

// The status list over the STATUS table (opened here when no one has it
// open); Enter puts the code into the field being read as well.
std::optional<int> pickStatusFromList() {
  const std::string area = std::to_string(kStatusTable);
  const std::string before = data::currentArea();
  const bool wasOpen = data::areaTable(area) != nullptr;
  // The table is opened only when no area already has it; if that open fails, the previous area is
  // selected again and no code is returned.
  if (!wasOpen && !data::ABERTURA(kStatusTable)) {
    data::selectArea(before);
    return std::nullopt;
  }
  data::lookupState().QUALHLP = "ESTATUS";
  const Value chosen = data::GERAL2();
  if (!wasOpen) data::closeArea(area);
  data::selectArea(before);
  const int code = static_cast<int>(chosen.number());
  // A result of zero or below counts as no choice.
  if (code <= 0) return std::nullopt;
  return code;
}

SessionHooks::SessionHooks() : saved_(screenHooks()) {
  ScreenHooks& h = screenHooks();
  h.recompute = recomputeAndShow;
  h.pickStatus = pickStatusFromList;
}

SessionHooks::~SessionHooks() { screenHooks() = saved_; }

}  // namespace zel::declaration
