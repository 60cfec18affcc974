#include "declaration/money_fields.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/mask.h"

namespace zel::declaration {

namespace {

// Rounded to `decimals` places, half away from zero; the relative nudge
// rounds a decimal held a hair below its written value as it was written.
double roundedTo(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::fabs(value) * scale;
  const double r = std::floor(scaled + 0.5 + scaled * 1e-13) / scale;
  return std::copysign(r, value);
}

}  // namespace

double storedMoney(double value) {
  if (!std::isfinite(value)) return value;
  const double r = roundedTo(value, 2);
  return r == 0 ? 0.0 : r;
}

bool fitsNumberField(double value, int width, int decimals) {
  if (!std::isfinite(value)) return false;
  const double r = roundedTo(value, decimals);
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, r == 0 ? 0.0 : r);
  return n > 0 && n <= width;
}

std::string moneyText(double value) {
  return transform(Value(value), kMoneyMask);
}

}  // namespace zel::declaration
