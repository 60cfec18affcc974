// Money as the declaration's tables and screens hold it: computed at full
// precision, rounded to two decimals only when shown or stored.
#pragma once

#include <string>
#include <string_view>

namespace zel::declaration {

// The mask of every money value of the result box and the monthly table.
inline constexpr std::string_view kMoneyMask = "@Ez 999,999,999.99";

// The value a two-decimal table field keeps: rounded half away from zero,
// 1.005 giving 1.01 as it reads.
double storedMoney(double value);

// Whether a number fits a numeric field of that width and decimals once
// rounded (the sign takes a place of the width).
bool fitsNumberField(double value, int width, int decimals);

// The value through kMoneyMask: "2.469,13", blank for zero.
std::string moneyText(double value);

}  // namespace zel::declaration
