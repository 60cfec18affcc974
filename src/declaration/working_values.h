// The summary row (ZEL109) and the register row (ZEL909) field by field as
// the working values of the open declaration hold them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "declaration/declaration_state.h"
#include "platform/db/table.h"
#include "platform/sys/value.h"

namespace zel::declaration {

using FieldValues = std::vector<std::pair<std::string, Value>>;

// Every field of the current summary row into the working value of the
// same name; the monthly table from I3_01OR/I3_01OD ... I3_12OR/I3_12OD.
void loadSummaryRow(const db::Table& t, DeclarationState& d);
// What a declaration without a summary row starts from.
void blankSummary(DeclarationState& d);
// The summary row's fields from the working values (the monthly table read
// back as numbers).
FieldValues summaryValues(const DeclarationState& d, const std::string& atv);

// Every field of the current register row except I5_09 and I6_10.
void loadRegisterRow(const db::Table& t, DeclarationState& d);
// The five summary values of the other activity from the register row, as
// another terminal may just have saved them.
void loadOtherActivity(const db::Table& t, DeclarationState& d, bool abroad);
// This activity's five summary values from the result box and the debts.
void setActivitySummary(DeclarationState& d, bool abroad, double contracted, double paid);
// The register fields a save of this declaration writes: the taxpayer's
// own and this activity's summary (never the other activity's, nor the
// selection mark IMPRE another command may have set).
FieldValues ownedRegisterValues(const DeclarationState& d, bool abroad);
// Every field of a new register row.
FieldValues newRegisterRow(const DeclarationState& d);

}  // namespace zel::declaration
