/*
 * Computes the lines of the result box. Each Fx function stores its line in the declaration state
 * and also returns it. resultBox runs them in dependency order: 03, 05, 06, 07, 08, then 10.
 * lineBeyondItsField reports the first line too wide for its 12-wide field.
 */
#include "declaration/result_box.h"

#include <algorithm>
#include <utility>

#include "declaration/money_fields.h"

namespace zel::declaration {

namespace {
constexpr double kOptionRate = 0.2;
constexpr int kLineWidth = 12;
}  // namespace

double FI4_03(DeclarationState& d) { return d.I4_03 = d.I4_01 - d.I4_02; }

double FI4_05(DeclarationState& d) { return d.I4_05 = d.I4_03 - d.I4_04; }

bool normaliseOPTA(DeclarationState& d) {
  const std::string before = d.OPTA;
  // Lower-case s or n is shifted to upper case in place; any other text, blank included, becomes
  // "S".
  if (d.OPTA == "s" || d.OPTA == "n") d.OPTA[0] = static_cast<char>(d.OPTA[0] - 'a' + 'A');
  else if (d.OPTA != "S" && d.OPTA != "N") d.OPTA = "S";
  return d.OPTA != before;
}

bool optionTaken(const DeclarationState& d) { return d.OPTA == "S"; }

double FI4_06(DeclarationState& d, const Activity& a) {
  normaliseOPTA(d);
  // Without the option, I4_06 equals I4_05, so I4_07 ends up equal to I4_05 as well.
  if (!optionTaken(d)) return d.I4_06 = d.I4_05;
  return d.I4_06 = a.abroad ? d.NTOT20RS : d.I4_01 * kOptionRate;
}

double FI4_07(DeclarationState& d) { return d.I4_07 = std::min(d.I4_06, d.I4_05); }

double FI5_08(DeclarationState& d) {
  if (d.OPTA_ANT == "S") return d.I5_08 = 0;
  // Example: an I4_07 of -1500 gives I5_08 1500, and a positive I4_07 gives 0.
  return d.I5_08 = d.I4_07 < 0 ? -d.I4_07 : 0;
}

double FI6_10(DeclarationState& d) {
  // Example: I4_03 1000, I5_09 200, I5_10 300 and I4_07 400 give 1200 - 700 = 500; with I4_07 at
  // -400, only 300 is taken away and the result is 900.
  const double result = (d.I4_03 + d.I5_09) - (d.I5_10 + std::max(d.I4_07, 0.0));
  return d.I6_10 = result > 0 ? result : 0;
}

void resultBox(DeclarationState& d, const Activity& a) {
  if (a.abroad) {
    d.I4_01 = d.NTOTUS;
    d.I4_03 = d.NTOTUS * a.NVALDOLAR;
  } else {
    FI4_03(d);
  }
  FI4_05(d);
  FI4_06(d, a);
  FI4_07(d);
  FI5_08(d);
  FI6_10(d);
}

std::string_view lineBeyondItsField(const DeclarationState& d) {
  const std::pair<std::string_view, double> lines[] = {
      {"I4_01", d.I4_01}, {"I4_02", d.I4_02}, {"I4_03", d.I4_03}, {"I4_04", d.I4_04},
      {"I4_05", d.I4_05}, {"I4_06", d.I4_06}, {"I4_07", d.I4_07}, {"I5_08", d.I5_08},
      {"I5_09", d.I5_09}, {"I5_10", d.I5_10}, {"I6_10", d.I6_10}};
  for (const auto& [name, value] : lines)
    if (!fitsNumberField(value, kLineWidth, 2)) return name;
  return {};
}

}  // namespace zel::declaration
