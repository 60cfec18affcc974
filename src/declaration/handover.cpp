#include "declaration/handover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "data/areas.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "declaration/do2009_tables.h"
#include "platform/db/table.h"
#include "platform/sys/text.h"

namespace zel::declaration {

namespace {

// The loss of one activity whose taxable result is negative, net of the
// loss of earlier years already inside that result; 0 when not positive.
double lossOfYear(double taxable, double earlier) { return std::max(0.0, -taxable - earlier); }

// The largest value a numeric field holds.
double fieldMax(const db::FieldDef& f) {
  const int digits = f.decimals > 0 ? f.width - f.decimals - 1 : f.width;
  return std::pow(10.0, digits) - std::pow(10.0, -f.decimals);
}

// What a model choice may change, to tell the caller whether to store again.
std::array<double, 12> watched(const DeclarationState& s) {
  return {s.I4_04, s.I4_05, s.I4_06, s.I4_07, s.I5_08, s.I6_10,
          s.TRIB_BR, s.NTRIB_BR, s.PREJU_BR, s.TRIB_EX, s.NTRIB_EX, s.PREJU_EX};
}

void setActivitySummary(DeclarationState& s, bool abroad) {
  (abroad ? s.TRIB_EX : s.TRIB_BR) = s.I4_07;
  (abroad ? s.NTRIB_EX : s.NTRIB_BR) = s.I6_10;
  (abroad ? s.PREJU_EX : s.PREJU_BR) = s.I4_04;
}

// Writes the fields into the current record (its lock held); a failure is
// told and stops the writing.
bool putAll(db::Table& t, const std::vector<std::pair<std::string_view, Value>>& values) {
  for (const auto& [name, value] : values) {
    Status st = t.put(name, value);
    if (!st.ok()) {
      data::dataState().out().alert(t.path() + ": " + st.toString());
      return false;
    }
  }
  return true;
}

// Whether the text fits the field without being cut.
bool fits(const db::Table& t, std::string_view field, const std::string& text) {
  const int i = t.fieldIndex(field);
  return i >= 0 && static_cast<int>(text.size()) <= t.fields()[static_cast<size_t>(i)].width;
}

}  // namespace

RuralRow ruralRow(const DeclarationState& s) {
  RuralRow r;
  const bool exGain = s.TRIB_EX >= 0, brGain = s.TRIB_BR >= 0;
  if (exGain && brGain) {
    r.I13_06 = s.TRIB_EX + s.TRIB_BR;
  } else if (exGain) {
    r.I13_06 = s.TRIB_EX;
    r.PREJRUR = lossOfYear(s.TRIB_BR, s.PREJU_BR);
  } else if (brGain) {
    r.I13_06 = s.TRIB_BR;
    r.PREJRUR = lossOfYear(s.TRIB_EX, s.PREJU_EX);
  } else {
    r.PREJRUR = lossOfYear(s.TRIB_BR, s.PREJU_BR) + lossOfYear(s.TRIB_EX, s.PREJU_EX);
  }
  r.I3_11 = s.NTRIB_EX + s.NTRIB_BR;
  r.EMPRUR = s.DIVAD_EX + s.DIVAD_BR;
  r.AMORUR = s.DIVPG_EX + s.DIVPG_BR;
  return r;
}

const std::vector<std::string>& keepSimplifiedQuestion() {
  static const std::vector<std::string> lines = {
      "Para poder compensar o prejuizo de anos anteriores",
      "ou no ano de 2008 e compensar em anos posteriores ",
      "nao pode ser feita em uma declaracao simplificada.",
      "Se manter a declaracao como esta, simplificada, os",
      "prejuizos serao zerados ao mudar. Mantem?",
  };
  return lines;
}

HandoverResult handOver(DeclarationState& s, const HandoverInput& in, HandoverUi& ui) {
  HandoverResult result;
  const std::string before = data::currentArea();
  data::DataUi& out = data::dataState().out();
  auto finish = [&] {
    data::closeArea(do2009::kArea);
    data::selectArea(before);
    return result;
  };
  auto notTransferred = [&] {
    if (in.final) {
      s.DIRDOVU = std::string(kNotTransferred);
      ui.showTarget(kNotTransferred);
    } else {
      out.lastingMessage(kNotTransferred);
    }
    return finish();
  };

  const do2009::Search found = do2009::findTaxpayer(s.CPF);
  if (found.outcome != do2009::Search::kFound) return notTransferred();
  s.DIRDOVU = found.dir;
  if (in.final) ui.showTarget(s.DIRDOVU);
  // Both tables or neither: the rural row without the contributor's would
  // leave DO2009 half told.
  if (!do2009::tablePresent(found.dir, do2009::kRural)) return notTransferred();

  // The model choice, asked with no lock held: DO2009 may be in use.
  db::Table* contributors = data::areaTable(do2009::kArea);
  const bool simplified = trim(contributors->text("USAPADRAO")) == "S";
  const auto watchedBefore = watched(s);
  const std::string optaBefore = s.OPTA_ANT;
  bool toComplete = false;
  if (simplified && (s.I5_08 > 0 || s.I4_04 > 0)) {
    const bool keep = ui.ask(keepSimplifiedQuestion());
    s.OPTA_ANT = keep ? "S" : "N";
    if (keep) {
      s.I4_04 = 0;
      s.I5_08 = 0;
    } else {
      toComplete = true;
    }
  } else {
    s.OPTA_ANT = "N";
  }
  if (in.recompute) in.recompute(s);
  setActivitySummary(s, in.abroad);
  result.valuesChanged = s.OPTA_ANT != optaBefore || watched(s) != watchedBefore;

  // The contributor's row, read again under its lock.
  data::selectArea(do2009::kArea);
  if (!data::REC_LOCK(5)) return notTransferred();
  (void)contributors->goTo(contributors->recno());
  std::vector<std::pair<std::string_view, Value>> values;
  if (toComplete) values.push_back({"USAPADRAO", Value("N")});
  if (simplified) values.push_back({"NOVO", Value(s.I4_04 > 0 || s.I5_08 > 0 ? "S" : "N")});
  const std::string& locarq = data::dataState().LOCARQ;
  if (contributors->fieldIndex("LOCZEL") >= 0 && fits(*contributors, "LOCZEL", locarq))
    values.push_back({"LOCZEL", Value(locarq)});
  // The time goes last: once it is written the banked time belongs to DO2009.
  const int time = contributors->fieldIndex("TEM_USO");
  double total = contributors->number("TEM_USO") + in.bankedSeconds;
  if (time >= 0) total = std::min(total, fieldMax(contributors->fields()[static_cast<size_t>(time)]));
  values.push_back({"TEM_USO", Value(total)});
  const bool written = putAll(*contributors, values);
  (void)contributors->unlockAll();
  if (!written) return notTransferred();
  result.timeHandedOver = true;
  data::closeArea(do2009::kArea);

  if (do2009::openTable(found.dir, do2009::kRural) != do2009::Opened::kOpen)
    return notTransferred();
  db::Table* rural = data::areaTable(do2009::kArea);
  const bool present = rural->seek(s.CPF).ok() && rural->found();
  if (present ? !data::REC_LOCK(5) : !data::ADD_REC(5)) return notTransferred();
  const RuralRow row = ruralRow(s);
  std::vector<std::pair<std::string_view, Value>> ruralValues = {
      {"PREJRUR", Value(row.PREJRUR)}, {"I3_11", Value(row.I3_11)},
      {"I13_06", Value(row.I13_06)},   {"EMPRUR", Value(row.EMPRUR)},
      {"AMORUR", Value(row.AMORUR)}};
  if (!present) ruralValues.insert(ruralValues.begin(), {"CPF", Value(s.CPF)});
  const bool ruralWritten = putAll(*rural, ruralValues);
  (void)rural->unlockAll();
  if (!ruralWritten) return notTransferred();
  result.transferred = true;
  return finish();
}

}  // namespace zel::declaration
