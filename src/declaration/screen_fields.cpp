/*
 * Describes the input fields of declaration screens 1, 3 and 4 and connects each one to a value in
 * the declaration state. A fixed table of ScreenField entries, including 25 generated livestock
 * count fields, is built once. workingValue and setWorkingValue turn a field name into the state
 * member it reads or writes. readScreenForm turns a screen's enterable fields into a FormReader
 * whose get, set, when and valid callbacks go through those lookups. Leaving a field runs its
 * check (status or option) and then its recompute moment, and a failed recompute keeps the user in
 * the field.
 */
#include "declaration/screen_fields.h"

#include <array>

#include "declaration/declaration_state.h"
#include "declaration/screen_keys.h"
#include "declaration/status_lookup.h"
#include "platform/console/console.h"
#include "platform/sys/cp850.h"
#include "platform/ui/mask.h"

namespace zel::declaration {

namespace {

// Display masks shared by the money fields of screen 3 and the count fields of screen 4.
constexpr const char* kMoney = "@Ez 999,999,999.99";
constexpr const char* kCount = "@Ez 999,999";

// The livestock rows of screen 4 (species) and the columns of the counts.
struct HerdRow {
  std::string_view species;
  int row;
};
constexpr HerdRow kHerdRows[] = {{"B", 10}, {"S", 12}, {"C", 14}, {"A", 16}, {"V1", 18}};
// Screen column of each of the kHerdColumns count columns, indexed by column number minus one.
constexpr std::array<int, kHerdColumns> kHerdCols = {31, 39, 47, 55, 63};

// Where the status description of screen 1 goes.
constexpr int kStatusRow = 4, kStatusCol = 9;

std::vector<ScreenField> buildFields() {
  // Only CPF is shown without being entered; every other field is read through the form.
  std::vector<ScreenField> v = {
      {1, 3, 8, "CPF", "@R 999.999.999-99", true, FieldWhen::kAlways, FieldCheck::kNone,
       std::nullopt},
      {1, 3, 26, "NOMECONTR", "", false, FieldWhen::kAlways, FieldCheck::kNone, std::nullopt},
      {1, 4, 6, "ESTATUS", "@ez 99", false, FieldWhen::kAlways, FieldCheck::kStatus, std::nullopt},
      {3, 8, 63, "I4_04", kMoney, false, FieldWhen::kLossOpen, FieldCheck::kNone,
       Moment::kResultBox},
      {3, 10, 56, "OPTA", "!", false, FieldWhen::kAlways, FieldCheck::kOption, Moment::kOption},
      {3, 15, 63, "I5_09", kMoney, false, FieldWhen::kAlways, FieldCheck::kNone,
       Moment::kResultBox},
      {3, 16, 63, "I5_10", kMoney, false, FieldWhen::kAlways, FieldCheck::kNone, Moment::kLine10},
  };
  for (const HerdRow& h : kHerdRows) {
    for (int c = 1; c <= kHerdColumns; ++c) {
      // Builds names from the column number and the species, for example column 3 of species "V1"
      // gives "I7_3V1" at row 18, screen column 47.
      v.push_back({4, h.row, kHerdCols[static_cast<size_t>(c - 1)],
                   "I7_" + std::to_string(c) + std::string(h.species), kCount, false,
                   FieldWhen::kAlways, FieldCheck::kHerd, Moment::kHerdField});
    }
  }
  return v;
}

// The livestock count of a field name ("I7_3V1"), or nullptr.
double* herdCount(std::string_view name) {
  // The shortest valid name is "I7_" plus one column digit plus at least one species character.
  // The column is a single digit.
  if (name.size() < 5 || name.substr(0, 3) != "I7_") return nullptr;
  const int column = name[3] - '0';
  if (column < 1 || column > kHerdColumns) return nullptr;
  const std::string_view species = name.substr(4);
  for (size_t s = 0; s < kHerdSpecies.size(); ++s) {
    // The species' position in kHerdSpecies selects the inner index of I7, and the column selects
    // the outer one.
    if (kHerdSpecies[s] == species)
      return &declarationState().I7[static_cast<size_t>(column - 1)][s];
  }
  return nullptr;
}

std::string* textValue(std::string_view name) {
  DeclarationState& d = declarationState();
  if (name == "CPF") return &d.CPF;
  if (name == "NOMECONTR") return &d.NOMECONTR;
  if (name == "OPTA") return &d.OPTA;
  return nullptr;
}

double* numberValue(std::string_view name) {
  DeclarationState& d = declarationState();
  if (name == "I4_04") return &d.I4_04;
  if (name == "I5_09") return &d.I5_09;
  if (name == "I5_10") return &d.I5_10;
  // Names that are neither money fields nor herd fields return nullptr through herdCount.
  return herdCount(name);
}

void tellNegativeStock() { screenAlert("Atençäo !!! Estoque Final negativo"_cp, 0); }

}  // namespace

const std::vector<ScreenField>& screenFields() {
  // Built on first use and then shared, so fieldsOf copies from one fixed list.
  static const std::vector<ScreenField> kFields = buildFields();
  return kFields;
}

std::vector<ScreenField> fieldsOf(int screen) {
  std::vector<ScreenField> out;
  for (const ScreenField& f : screenFields())
    if (f.screen == screen) out.push_back(f);
  return out;
}

Value workingValue(std::string_view name) {
  // ESTATUS is handled before the text and number lookups because it is an int member. An unknown
  // name gives a default Value.
  if (name == "ESTATUS") return Value(declarationState().ESTATUS);
  if (const std::string* t = textValue(name)) return Value(*t);
  if (const double* n = numberValue(name)) return Value(*n);
  return Value();
}

void setWorkingValue(std::string_view name, const Value& v) {
  if (name == "ESTATUS") {
    // The number is truncated to an int. Names that match no member are ignored.
    declarationState().ESTATUS = static_cast<int>(v.number());
  } else if (std::string* t = textValue(name)) {
    *t = v.text();
  } else if (double* n = numberValue(name)) {
    *n = v.number();
  }
}

void showScreenValues(int screen) {
  for (const ScreenField& f : fieldsOf(screen)) {
    // Only shown-only fields are drawn here; entered fields are drawn by the form itself.
    if (f.shownOnly) console().sayKeepAttr(f.row, f.col, transform(workingValue(f.name), f.mask));
  }
}

ReadResult readScreenForm(int screen) {
  FormReader form;
  for (const ScreenField& f : fieldsOf(screen)) {
    if (f.shownOnly) continue;
    FormField ff;
    ff.row = f.row;
    ff.col = f.col;
    ff.name = f.name;
    ff.mask = f.mask;
    const std::string name = f.name;
    // The name is captured by value, so each callback keeps working after this loop and its loop
    // variable are gone.
    ff.get = [name] { return workingValue(name); };
    ff.set = [name](const Value& v) { setWorkingValue(name, v); };
    ff.valid = [f] { return leaveField(f); };
    // The loss field is entered only while OPTA_ANT is not "S".
    if (f.when == FieldWhen::kLossOpen) ff.when = [] { return declarationState().OPTA_ANT != "S"; };
    form.add(std::move(ff));
  }
  return form.read();
}

bool leaveField(const ScreenField& f) {
  switch (f.check) {
    case FieldCheck::kStatus: checkStatus(); break;
    case FieldCheck::kOption: normaliseOption(); break;
    case FieldCheck::kNone:
    case FieldCheck::kHerd: break;
  }
  if (!f.moment) return true;
  // Herd fields pass their name without "I7_" (for example "3V1") as the recompute key; other
  // fields pass an empty key.
  const std::string key = f.check == FieldCheck::kHerd ? f.name.substr(3) : std::string();
  // A false recompute shows the negative stock alert and returns false, so the field is not left.
  if (recompute(*f.moment, key)) return true;
  tellNegativeStock();
  return false;
}

void showStatus() {
  const auto text = statusDescription(declarationState().ESTATUS);
  // With no description, the area is blanked to kStatusDescriptionWidth spaces.
  console().sayKeepAttr(kStatusRow, kStatusCol,
                        text.value_or(std::string(kStatusDescriptionWidth, ' ')));
}

bool checkStatus() {
  DeclarationState& d = declarationState();
  // Only an unknown status opens the picker. A cancelled pick leaves ESTATUS as it was, and the
  // function returns true in every case.
  if (!statusDescription(d.ESTATUS)) {
    const ScreenHooks& h = screenHooks();
    if (h.pickStatus) {
      if (const auto chosen = h.pickStatus()) d.ESTATUS = *chosen;
    } else {
      screenAlert("A lista de status ainda näo está disponível nesta versäo."_cp, 0);
    }
  }
  showStatus();
  return true;
}

void normaliseOption() {
  DeclarationState& d = declarationState();
  const std::string& o = d.OPTA;
  // Upper- and lower-case S and N are kept as typed; any other value becomes "S".
  if (o != "S" && o != "s" && o != "N" && o != "n") d.OPTA = "S";
  for (const ScreenField& f : fieldsOf(3)) {
    if (f.name == "OPTA") console().sayKeepAttr(f.row, f.col, transform(Value(d.OPTA), f.mask));
  }
}

bool ERRO(double stock) {
  // Zero counts as a valid stock; only a negative value raises the alert.
  if (stock >= 0) return true;
  tellNegativeStock();
  return false;
}

}  // namespace zel::declaration
