/*
 * Recomputes a property row abroad on a copy of it. The copy is written back only when the typed
 * value and all three results fit their two-decimal fields. The file also sums the three result
 * columns into the declaration's totals.
 */
#include "declaration/properties_abroad.h"

#include "declaration/money_fields.h"

namespace zel::declaration {

namespace {

// Widths of the fields of a property row (ZEL209), two decimals each.
constexpr int kAmountWidth = 12;  // RECEXT, DESEXT, RESUS, OPC20US, OPC20RS
constexpr int kPerDollarWidth = 7;  // VALUSE

// A zero divisor gives 0 instead of infinity or NaN.
double divided(double a, double b) { return b == 0 ? 0 : a / b; }

}  // namespace

PropertyChange CALUCRO(PropertyRow& row, double value, int column, double NVALDOLAR) {
  PropertyRow next = row;
  switch (column) {
    case kColumnReceipts: next.RECEXT = value; break;
    case kColumnExpenses: next.DESEXT = value; break;
    case kColumnPerDollar: next.VALUSE = value; break;
    default: return PropertyChange::kOtherColumn;
  }
  // VALUSE is checked against a 7-wide field; receipts and expenses are checked against a 12-wide
  // one.
  const int width = column == kColumnPerDollar ? kPerDollarWidth : kAmountWidth;
  if (!fitsNumberField(value, width, 2)) return PropertyChange::kValueTooLarge;

  // Example: RECEXT 1000, DESEXT 400, VALUSE 2 and NVALDOLAR 3 give RESUS 300, OPC20US 100 and
  // OPC20RS 300.
  const double result = divided(next.RECEXT - next.DESEXT, next.VALUSE);
  const double option = divided(next.RECEXT, next.VALUSE) * 0.2;
  const double optionReais = option * NVALDOLAR;
  for (double v : {result, option, optionReais})
    if (!fitsNumberField(v, kAmountWidth, 2)) return PropertyChange::kResultTooLarge;

  next.RESUS = storedMoney(result);
  next.OPC20US = storedMoney(option);
  next.OPC20RS = storedMoney(optionReais);
  // The row is reached only after every check has passed, so a refused change leaves it untouched.
  row = next;
  return PropertyChange::kRecomputed;
}

void SOMAREC(DeclarationState& d, const std::vector<PropertyRow>& properties) {
  d.NTOTUS = columnSum(properties, &PropertyRow::RESUS);
  d.NTOT20US = columnSum(properties, &PropertyRow::OPC20US);
  d.NTOT20RS = columnSum(properties, &PropertyRow::OPC20RS);
}

}  // namespace zel::declaration
