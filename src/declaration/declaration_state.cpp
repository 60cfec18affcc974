/*
 * Holds a single function-local static DeclarationState, which is reset by assigning a fresh
 * value. It also builds the conversion table's labels and the livestock field names.
 */
#include "declaration/declaration_state.h"

#include "helpers/text_helpers.h"

namespace zel::declaration {

namespace {
DeclarationState& slot() {
  static DeclarationState s;
  return s;
}
}  // namespace

DeclarationState& declarationState() { return slot(); }

void resetDeclarationState() {
  // Assigning a fresh value reruns every default initializer, including the monthly and conversion
  // tables.
  slot() = DeclarationState{};
}

std::array<std::array<std::string, 3>, kMonths + 1> DeclarationState::freshConversionTable() {
  std::array<std::array<std::string, 3>, kMonths + 1> t;
  const std::string blank(kMonthCellWidth, ' ');
  for (int m = 1; m <= kMonths; ++m) {
    const std::string number = (m < 10 ? "0" : "") + std::to_string(m);
    // For example, m 3 fills row 2 with "03-", the first three letters of TRAZ_MES(3), and a
    // space.
    t[static_cast<size_t>(m - 1)] = {number + "-" + TRAZ_MES(m).substr(0, 3) + " ", blank, blank};
  }
  t[kMonths] = {"TOTAIS......", blank, blank};
  return t;
}

std::string herdField(int column, size_t species) {
  // For example, column 3 with species index 4 gives "I7_3V1".
  return "I7_" + std::to_string(column) + std::string(kHerdSpecies[species]);
}

}  // namespace zel::declaration
