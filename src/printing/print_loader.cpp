/*
 * Builds a taxpayer's printed declaration from stored tables 1 to 6, opened one after the other.
 * Each table's rows for the CPF and activity are visited in record order and filed by table: 1 the
 * summary, 2 properties, 3 assets, 4 debts, 5 cash entries and 6 notes. Assets and debts are
 * sorted by their line fields at the end, and country names are added only for abroad
 * declarations. A table that does not open stops the load with kGaveUp or kFailed. A row that
 * cannot be reached keeps the default outcome, kFailed.
 */
#include "printing/print_loader.h"

#include <algorithm>

#include "data/areas.h"
#include "data/rotirur.h"
#include "declaration/stored_tables.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"

namespace zel::printing {
namespace {

namespace stored = declaration::stored;

constexpr const char* kLivestockSuffix[kLivestockKinds] = {"B", "S", "C", "A", "V1"};

// Two digits for field names: 3 gives "03", 12 gives "12".
std::string two(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

// The declaration's rows of one table in stored order.
std::vector<uint32_t> rowsOf(db::Table& t, const std::string& cpf, const std::string& atv) {
  auto rows = stored::declarationRows(t, cpf, atv);
  // Sorting record numbers gives the stored order that the cash entries and notes keep.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void readSummary(db::Table& t, Schedule& s) {
  for (int m = 1; m <= 12; ++m) {
    // Month 3 reads I3_03OR and I3_03OD into index 2.
    s.receipts[static_cast<size_t>(m - 1)] = t.number("I3_" + two(m) + "OR");
    s.expenses[static_cast<size_t>(m - 1)] = t.number("I3_" + two(m) + "OD");
  }
  double* result[] = {&s.I4_01, &s.I4_02, &s.I4_03, &s.I4_04, &s.I4_05, &s.I4_06, &s.I4_07};
  // i = 0 reads I4_01 into I4_01, and so on up to I4_07.
  for (int i = 0; i < 7; ++i) *result[i] = t.number("I4_" + two(i + 1));
  s.I5_08 = t.number("I5_08");
  s.I5_09 = t.number("I5_09");
  s.I5_10 = t.number("I5_10");
  s.I6_10 = t.number("I6_10");
  // The field is the column number, counted from 1, followed by the kind's suffix. Kind 0, column
  // 2 reads I7_2B; the fifth kind, column 1 reads I7_1V1.
  for (int k = 0; k < kLivestockKinds; ++k)
    for (int c = 0; c < kLivestockColumns; ++c)
      s.livestock[static_cast<size_t>(k)][static_cast<size_t>(c)] =
          t.number("I7_" + std::to_string(c + 1) + kLivestockSuffix[k]);
}

PrintedProperty readProperty(db::Table& t) {
  PrintedProperty p;
  p.I2_07 = static_cast<int>(t.number("I2_07"));
  p.I2_04 = t.number("I2_04");
  p.I2_05 = static_cast<int>(t.number("I2_05"));
  p.I2_01 = t.text("I2_01");
  p.I2_02 = t.number("I2_02");
  p.I2_03 = t.text("I2_03");
  p.I2_06 = t.text("I2_06");
  p.CODPAIS = t.text("CODPAIS");
  p.RECEXT = t.number("RECEXT");
  p.DESEXT = t.number("DESEXT");
  p.RESUS = t.number("RESUS");
  p.ATV_EXTER = t.text("ATV_EXTER");
  return p;
}

// Country names of the properties abroad, from the reference table.
void readCountries(Schedule& s) {
  // The current area is put back afterwards, so the caller's selection is unchanged.
  const std::string before = data::currentArea();
  if (!data::areaTable("60")) (void)data::ABERTURA(60);
  db::Table* t = data::areaTable("60");
  for (const auto& p : s.properties) {
    std::string code(trim(p.CODPAIS));
    // Blank codes, codes already looked up, and a reference table that did not open all leave no
    // name.
    if (!t || code.empty() || s.countries.count(code)) continue;
    std::string key = p.CODPAIS;
    // The seek key is the code cut or padded to three characters: "5" becomes "5  ".
    key.resize(3, ' ');
    if (t->seek(key).ok() && t->found()) s.countries[code] = std::string(trim(t->text("NOMPAIS")));
  }
  data::selectArea(before);
}

}  // namespace

LoadedForPrint loadForPrint(const std::string& dir, const std::string& cpf,
                            const std::string& atv, const std::string& name) {
  LoadedForPrint out;
  PrintedDeclaration& d = out.declaration;
  Schedule& s = d.schedule;
  s.NOMECONTR = name;
  s.CPF = cpf;
  // Only an "X", after trimming, counts as abroad.
  s.abroad = trim(atv) == "X";
  std::vector<std::pair<double, PrintedAsset>> assets;
  std::vector<std::pair<double, PrintedDebt>> debts;
  for (int digit = 1; digit <= 6; ++digit) {
    auto opened = stored::open(dir, digit, false, "Aguarde... Abrindo arquivos"_cp);
    // kGaveUp is kept apart from every other way a table can fail to open.
    if (opened.outcome != stored::Opened::kOpen) {
      out.outcome = opened.outcome == stored::Opened::kGaveUp ? LoadedForPrint::kGaveUp
                                                              : LoadedForPrint::kFailed;
      out.why = stored::tableFile(dir, digit) + ": " + opened.why;
      return out;
    }
    db::Table& t = *opened.table;
    for (uint32_t recno : rowsOf(t, cpf, atv)) {
      if (!t.goTo(recno).ok()) {
        out.why = stored::tableFile(dir, digit) + ": " + std::to_string(recno);
        return out;
      }
      switch (digit) {
        case 1: readSummary(t, s); break;
        case 2: s.properties.push_back(readProperty(t)); break;
        case 3:
          assets.push_back({t.number("I8_0"),
                            {static_cast<int>(t.number("CODIGO")), t.text("I8_1"), t.number("I8_2")}});
          break;
        case 4:
          debts.push_back({t.number("I9_0"),
                           {t.text("I9_1"), t.number("I9_2"), t.number("I9_3"), t.number("I9_4")}});
          break;
        case 5: {
          // An entry with no readable date gets a default Date; the cash book leaves such entries
          // out.
          auto v = t.get("DT_LC");
          d.cash.push_back({v.ok() ? v->date() : Date(), t.text("DESCR"), t.number("VALOR"),
                            static_cast<int>(t.number("NROIMO")), t.text("TIPOCR")});
          break;
        }
        case 6: d.notes.push_back(t.text("OBSERV")); break;
      }
    }
    (void)t.close();
  }
  // The sort is stable, so rows with equal line numbers keep their stored order.
  auto byLine = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::stable_sort(assets.begin(), assets.end(), byLine);
  std::stable_sort(debts.begin(), debts.end(), byLine);
  for (auto& a : assets) s.assets.push_back(std::move(a.second));
  for (auto& b : debts) s.debts.push_back(std::move(b.second));
  if (s.abroad) readCountries(s);
  out.outcome = LoadedForPrint::kLoaded;
  return out;
}

}  // namespace zel::printing
