// The result box of the schedule: from the year's result (line 03) through
// the loss of earlier years (04, typed), the 20 % option (06), the taxable
// result (07), the loss carried to the next year (08) to the non-taxable
// result (line 10 of box 6).
//
// Every line is kept at full precision in the working values; rounding to
// two decimals happens only when a line is shown or stored.
#pragma once

#include <string_view>

#include "declaration/activity.h"
#include "declaration/declaration_state.h"

namespace zel::declaration {

// I4_03 := I4_01 - I4_02.
double FI4_03(DeclarationState& d);
// I4_05 := I4_03 - I4_04.
double FI4_05(DeclarationState& d);

// OPTA: "S" and "N" stay, "s" and "n" become upper case, anything else
// becomes "S". True when it was changed (the screen shows it again).
bool normaliseOPTA(DeclarationState& d);
// Whether the 20 % option is taken (OPTA "S" once normalised).
bool optionTaken(const DeclarationState& d);
// OPTA normalised; I4_06 := with the option, 20 % of I4_01 (in Brazil) or
// NTOT20RS (abroad), without it I4_05.
double FI4_06(DeclarationState& d, const Activity& a);
// I4_07 := the smaller of I4_06 and I4_05.
double FI4_07(DeclarationState& d);
// I5_08 := the loss to carry forward, -I4_07 when negative; 0 in the
// simplified declaration (OPTA_ANT "S"), which carries none.
double FI5_08(DeclarationState& d);
// I6_10 := (I4_03 + I5_09) - (I5_10 + the taxable result when positive),
// 0 when not positive. A loss adds nothing back to the non-taxable result,
// whether it is carried forward or (simplified declaration) dropped.
double FI6_10(DeclarationState& d);

// Lines 03 to 10 from what the box starts from: in Brazil lines 01 and 02
// as they stand (the annual totals); abroad I4_01 := NTOTUS (US$) and
// I4_03 := NTOTUS x NVALDOLAR, line 02 left as it is.
void resultBox(DeclarationState& d, const Activity& a);

// The name of the first line of the box ("I4_01" ... "I6_10") that its
// table field (12 wide, two decimals) cannot hold, or "" when all fit: a
// line stored cut would come back as another number.
std::string_view lineBeyondItsField(const DeclarationState& d);

}  // namespace zel::declaration
