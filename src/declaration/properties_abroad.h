// The properties worked abroad: each row's result in US$ and its 20 %
// option in US$ and reais, recomputed when one of its three values
// changes, and their totals over the list.
#pragma once

#include <vector>

#include "declaration/declaration_state.h"
#include "declaration/work_copy_rows.h"

namespace zel::declaration {

// Columns of the properties list abroad whose change recomputes the row.
inline constexpr int kColumnReceipts = 8;   // RECEXT
inline constexpr int kColumnExpenses = 9;   // DESEXT
inline constexpr int kColumnPerDollar = 10; // VALUSE

enum class PropertyChange {
  kRecomputed,     // the value and the row's results were set
  kOtherColumn,    // not a column of the computation: nothing changed
  kValueTooLarge,  // the value does not fit its field: nothing changed
  kResultTooLarge, // a result would not fit its field: nothing changed
};

// CALUCRO: `value` was typed into `column` of the row: sets it and
// RESUS := (RECEXT - DESEXT) / VALUSE, OPC20US := RECEXT / VALUSE x 0.2,
// OPC20RS := OPC20US x NVALDOLAR (the rate of this moment), each as its
// two-decimal field keeps it; a VALUSE of 0 gives 0. A value or result
// that its field cannot hold changes nothing (the row would be stored cut).
PropertyChange CALUCRO(PropertyRow& row, double value, int column, double NVALDOLAR);

// SOMAREC: NTOTUS, NTOT20US, NTOT20RS := the sums of RESUS, OPC20US and
// OPC20RS over the properties.
void SOMAREC(DeclarationState& d, const std::vector<PropertyRow>& properties);

}  // namespace zel::declaration
