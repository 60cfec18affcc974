#include "declaration/status_lookup.h"

#include "data/areas.h"
#include "data/rotirur.h"

namespace zel::declaration {

namespace {
constexpr int kStatusTable = 44;
}  // namespace

// A table another command has open in the area is used as it is and left
// open; one opened here is closed again.
std::optional<std::string> statusDescription(int code) {
  const std::string before = data::currentArea();
  const std::string area = std::to_string(kStatusTable);
  const bool wasOpen = data::areaTable(area) != nullptr;
  std::optional<std::string> out;
  if (wasOpen || data::ABERTURA(kStatusTable)) {
    db::Table* t = data::areaTable(area);
    if (t && t->seekValue(Value(code)).ok() && t->found()) {
      std::string text = t->text("DESCRICAO");
      text.resize(kStatusDescriptionWidth, ' ');
      out = std::move(text);
    }
    if (!wasOpen) data::closeArea(area);
  }
  data::selectArea(before);
  return out;
}

}  // namespace zel::declaration
