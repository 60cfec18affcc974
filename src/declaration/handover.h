// The hand-over of a saved declaration's results to the DO2009 program's
// tables: the taxpayer's row of its contributors (IMP0909) and of its rural
// data (IMP0109), in the DO2009 directories listed for this terminal.
//
// DO2009 is another program: its directories are only read and written
// here, never changed in shape. Tables are opened shared with the index
// files that exist; nothing is created, packed or reindexed there, and a
// file that is missing means the results are not transferred, said so.
//
// A simplified income-tax declaration cannot compensate losses: when the
// taxpayer's DO2009 row says it is simplified and this declaration carries
// a loss, the user chooses between staying simplified (the losses are
// zeroed) and the complete model. The result box is recomputed after that
// choice and before anything is written, so that DO2009 receives what the
// declaration stores.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "declaration/declaration_state.h"

namespace zel::declaration {

// What the hand-over asks and shows besides what every data routine shows
// through the data layer's DataUi (alerts, notices, waiting texts, the
// message line).
class HandoverUi {
 public:
  virtual ~HandoverUi() = default;
  // Question with "Sim" and "Nao"; true for "Sim" (Esc is "Nao").
  virtual bool ask(const std::vector<std::string>& lines) = 0;
  // The directory found, or the text saying nothing was transferred, in
  // the CPF box (closing saves only).
  virtual void showTarget(std::string_view text) = 0;
};

// The hand-over's questions and CPF-box text on the program's screen
// (AVISOSN; row 21, column 22).
HandoverUi& screenHandoverUi();

struct HandoverInput {
  bool final = false;   // the declaration is being closed
  bool abroad = false;  // the activity saved is the one abroad
  // Working time spent since the last hand-over, in seconds: added to the
  // taxpayer's time in IMP0909.
  double bankedSeconds = 0;
  // The loading sequence of the result box over the working values: run
  // after the model choice may have changed OPTA_ANT, I4_04 and I5_08.
  std::function<void(DeclarationState&)> recompute;
};

struct HandoverResult {
  bool transferred = false;
  // The banked time reached IMP0909: the caller starts a new bank.
  bool timeHandedOver = false;
  // The model choice changed the working values (OPTA_ANT, the result box
  // and this activity's summary): the caller stores them again.
  bool valuesChanged = false;
};

// The five values of the rural row of DO2009, combining both activities.
struct RuralRow {
  double I13_06 = 0;   // taxable result
  double PREJRUR = 0;  // loss of the year
  double I3_11 = 0;    // non-taxable results
  double EMPRUR = 0;   // debts contracted in 2008
  double AMORUR = 0;   // debts paid in 2008
};
RuralRow ruralRow(const DeclarationState& s);

// The question of the simplified model, one text a line.
const std::vector<std::string>& keepSimplifiedQuestion();
// What the CPF box and the message line say when nothing reached DO2009.
inline constexpr std::string_view kNotTransferred = "Os dados nao foram transferidos para o VU";

// The hand-over, run by the save after the register row was written and the
// current activity's summary (TRIB_, NTRIB_, PREJU_, DIVAD_, DIVPG_) was
// set from the working values. Reads and writes the working values in `s`:
// DIRDOVU, OPTA_ANT, I4_04, I5_08, the result box and this activity's
// summary. Leaves area "8" closed and the area current before selected.
HandoverResult handOver(DeclarationState& s, const HandoverInput& in, HandoverUi& ui);

}  // namespace zel::declaration
