#include "declaration/declaration_state.h"

namespace zel::declaration {

namespace {
DeclarationState& slot() {
  static DeclarationState s;
  return s;
}
}  // namespace

DeclarationState& declarationState() { return slot(); }

void resetDeclarationState() {
  slot() = DeclarationState{};
}

std::string herdField(int column, size_t species) {
  return "I7_" + std::to_string(column) + std::string(kHerdSpecies[species]);
}

}  // namespace zel::declaration
