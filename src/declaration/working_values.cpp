/*
 * Maps declaration-state members to table field names through constant tables of member pointers,
 * so loading a row and building a field list walk the same entries. The summary row is read by
 * loadSummaryRow, written by summaryValues and reset by blankSummary. The register row carries two
 * five-value activity summaries, Brazil and abroad, picked by summaryOf. The loaders and
 * field-list builders for the register choose which of the two they read or write.
 */
#include "declaration/working_values.h"

#include <array>
#include <cstdio>

#include "declaration/money_fields.h"
#include "helpers/text_helpers.h"

namespace zel::declaration {

namespace {

// Pairs a field name with the state member that holds its value.
struct NumberField {
  const char* name;
  double DeclarationState::*member;
};
struct TextField {
  const char* name;
  std::string DeclarationState::*member;
};

// The entry order sets the order of fields in summaryValues; loading does not depend on it.
constexpr std::array<NumberField, 13> kSummaryNumbers = {{
    {"I4_01", &DeclarationState::I4_01}, {"I4_02", &DeclarationState::I4_02},
    {"I4_03", &DeclarationState::I4_03}, {"I4_04", &DeclarationState::I4_04},
    {"I4_05", &DeclarationState::I4_05}, {"I4_06", &DeclarationState::I4_06},
    {"I4_07", &DeclarationState::I4_07}, {"I5_08", &DeclarationState::I5_08},
    {"I5_09", &DeclarationState::I5_09}, {"I5_10", &DeclarationState::I5_10},
    {"I6_10", &DeclarationState::I6_10}, {"TEM_USO", &DeclarationState::TEM_USO},
    {"TAM_USO", &DeclarationState::TAM_USO},
}};
constexpr std::array<TextField, 4> kSummaryTexts = {{
    {"OPTA", &DeclarationState::OPTA}, {"OPTA_ANT", &DeclarationState::OPTA_ANT},
    {"I7_V1", &DeclarationState::I7_V1}, {"I7_V2", &DeclarationState::I7_V2},
}};

// The activity's summary in the register: taxable, non-taxable, loss,
// debts contracted, debts paid.
constexpr std::array<NumberField, 5> kBrazil = {{
    {"TRIB_BR", &DeclarationState::TRIB_BR}, {"NTRIB_BR", &DeclarationState::NTRIB_BR},
    {"PREJU_BR", &DeclarationState::PREJU_BR}, {"DIVAD_BR", &DeclarationState::DIVAD_BR},
    {"DIVPG_BR", &DeclarationState::DIVPG_BR},
}};
// The positions match kBrazil: taxable, non-taxable, loss, contracted, paid. setActivitySummary
// writes by index and relies on this order.
constexpr std::array<NumberField, 5> kAbroad = {{
    {"TRIB_EX", &DeclarationState::TRIB_EX}, {"NTRIB_EX", &DeclarationState::NTRIB_EX},
    {"PREJU_EX", &DeclarationState::PREJU_EX}, {"DIVAD_EX", &DeclarationState::DIVAD_EX},
    {"DIVPG_EX", &DeclarationState::DIVPG_EX},
}};
const std::array<NumberField, 5>& summaryOf(bool abroad) { return abroad ? kAbroad : kBrazil; }

constexpr std::array<TextField, 4> kRegisterTexts = {{
    {"NOMECONTR", &DeclarationState::NOMECONTR}, {"IMPRE", &DeclarationState::IMPRE},
    {"DIRDOVU", &DeclarationState::DIRDOVU}, {"ATV_EXTER", &DeclarationState::ATV_EXTER},
}};

// "I3_01OR" / "I3_01OD" of month m (0-based), column 0 receipts, 1 expenses.
std::string monthField(int m, int column) {
  // Eight bytes fit the longest name, "I3_12OR", plus its terminator. For example, m=0 and column
  // 1 give "I3_01OD".
  char name[8];
  std::snprintf(name, sizeof name, "I3_%02d%s", m + 1, column == 0 ? "OR" : "OD");
  return name;
}

// A negative field index means the table has no such field, so a table lacking it still loads.
bool has(const db::Table& t, const char* name) { return t.fieldIndex(name) >= 0; }

}  // namespace

void loadSummaryRow(const db::Table& t, DeclarationState& d) {
  for (const NumberField& f : kSummaryNumbers)
    if (has(t, f.name)) d.*f.member = t.number(f.name);
  for (const TextField& f : kSummaryTexts)
    if (has(t, f.name)) d.*f.member = t.get(f.name)->text();
  for (int m = 0; m < kMonths; ++m)
    for (int c = 0; c < 2; ++c) d.REND_RURAL[static_cast<size_t>(m)][static_cast<size_t>(c)] =
        moneyText(t.number(monthField(m, c)));
  for (int col = 1; col <= kHerdColumns; ++col)
    for (size_t sp = 0; sp < kHerdSpecies.size(); ++sp)
      d.I7[static_cast<size_t>(col - 1)][sp] = t.number(herdField(col, sp));
  if (has(t, "SO_TOTAL")) d.SO_TOTAL = t.get("SO_TOTAL")->logical();
}

void blankSummary(DeclarationState& d) {
  // A default-constructed state supplies the blank monthly table, herd and I7 texts. Fields not
  // named here, such as I4_01 and TEM_USO, keep their values.
  const DeclarationState fresh;
  d.REND_RURAL = fresh.REND_RURAL;
  d.I4_04 = d.I4_07 = d.I5_08 = d.I5_09 = d.I5_10 = 0;
  d.I7 = fresh.I7;
  d.I7_V1 = fresh.I7_V1;
  d.I7_V2 = fresh.I7_V2;
  d.OPTA = "S";
  d.OPTA_ANT = "S";
}

FieldValues summaryValues(const DeclarationState& d, const std::string& atv) {
  // The activity text comes from `atv`, not from d.ATV_EXTER.
  FieldValues v = {{"CPF", Value(d.CPF)}, {"ATV_EXTER", Value(atv)}};
  for (int m = 0; m < kMonths; ++m)
    for (int c = 0; c < 2; ++c)
      v.push_back({monthField(m, c), Value(storedMoney(CAR_TO_VAL(
                                         d.REND_RURAL[static_cast<size_t>(m)][static_cast<size_t>(c)])))});
  for (const NumberField& f : kSummaryNumbers) v.push_back({f.name, Value(d.*f.member)});
  for (const TextField& f : kSummaryTexts) v.push_back({f.name, Value(d.*f.member)});
  for (int col = 1; col <= kHerdColumns; ++col)
    for (size_t sp = 0; sp < kHerdSpecies.size(); ++sp)
      v.push_back({herdField(col, sp), Value(d.I7[static_cast<size_t>(col - 1)][sp])});
  v.push_back({"SO_TOTAL", Value(d.SO_TOTAL)});
  return v;
}

void loadRegisterRow(const db::Table& t, DeclarationState& d) {
  d.CPF = t.get("CPF")->text();
  for (const TextField& f : kRegisterTexts)
    if (has(t, f.name)) d.*f.member = t.get(f.name)->text();
  // ESTATUS and CONV are read without a presence check, unlike the texts above.
  d.ESTATUS = static_cast<int>(t.number("ESTATUS"));
  d.CONV = static_cast<int>(t.number("CONV"));
  if (has(t, "SO_TOTAL")) d.SO_TOTAL = t.get("SO_TOTAL")->logical();
  // Both activities' summaries are loaded.
  for (bool abroad : {false, true})
    for (const NumberField& f : summaryOf(abroad)) d.*f.member = t.number(f.name);
}

void loadOtherActivity(const db::Table& t, DeclarationState& d, bool abroad) {
  // Only the other activity's five members are overwritten; this activity's working values stay as
  // they are.
  for (const NumberField& f : summaryOf(!abroad)) d.*f.member = t.number(f.name);
}

void setActivitySummary(DeclarationState& d, bool abroad, double contracted, double paid) {
  // The order follows the summary arrays: I4_07 goes to taxable, I6_10 to non-taxable, I4_04 to
  // loss, then contracted and paid.
  const std::array<double, 5> values = {d.I4_07, d.I6_10, d.I4_04, contracted, paid};
  for (size_t i = 0; i < values.size(); ++i) d.*summaryOf(abroad)[i].member = values[i];
}

FieldValues ownedRegisterValues(const DeclarationState& d, bool abroad) {
  // CPF, CONV, IMPRE and ATV_EXTER are left out, as is the other activity's summary.
  FieldValues v = {{"NOMECONTR", Value(d.NOMECONTR)}, {"ESTATUS", Value(d.ESTATUS)},
                   {"DIRDOVU", Value(d.DIRDOVU)},     {"SO_TOTAL", Value(d.SO_TOTAL)},
                   {"I5_09", Value(d.I5_09)},         {"I6_10", Value(d.I6_10)}};
  for (const NumberField& f : summaryOf(abroad)) v.push_back({f.name, Value(d.*f.member)});
  return v;
}

FieldValues newRegisterRow(const DeclarationState& d) {
  FieldValues v = {{"CPF", Value(d.CPF)}, {"CONV", Value(d.CONV)}};
  for (const TextField& f : kRegisterTexts) v.push_back({f.name, Value(d.*f.member)});
  // Passing false adds the Brazil summary; the abroad summary is appended next, so a new row
  // carries both.
  for (auto& fv : ownedRegisterValues(d, false)) v.push_back(fv);
  for (const NumberField& f : kAbroad) v.push_back({f.name, Value(d.*f.member)});
  return v;
}

}  // namespace zel::declaration
