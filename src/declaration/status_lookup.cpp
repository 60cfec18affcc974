#include "declaration/status_lookup.h"

#include "data/areas.h"
#include "data/rotirur.h"

namespace zel::declaration {

namespace {
constexpr int kStatusTable = 44;
}  // namespace

std::optional<std::string> statusDescription(int code) {
  const std::string before = data::currentArea();
  std::optional<std::string> out;
  if (data::ABERTURA(kStatusTable)) {
    const std::string area = std::to_string(kStatusTable);
    db::Table* t = data::areaTable(area);
    if (t && t->seekValue(Value(code)).ok() && t->found()) {
      std::string text = t->text("DESCRICAO");
      text.resize(kStatusDescriptionWidth, ' ');
      out = std::move(text);
    }
    data::closeArea(area);
  }
  data::selectArea(before);
  return out;
}

}  // namespace zel::declaration
