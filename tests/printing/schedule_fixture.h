// Small declarations for the printed schedule.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/page_image.h"
#include "printing/report.h"
#include "printing/schedule_data.h"

namespace zel::printing::testing {

// readSheets uses these two control strings to tell normal from condensed text. dotMatrix pairs
// them with two false flags: the laser test sets the third flag, and the helper-printer test
// passes {"", "", true, false}.
inline const std::string kNormal = "\x12";
inline const std::string kCondensed = "\x0f";

inline PrinterStrings dotMatrix() { return {kNormal, kCondensed, false, false}; }

inline Schedule taxpayerInBrazil(int properties) {
  Schedule s;
  s.NOMECONTR = "  JOSE DA SILVA PRADO                                 ";
  s.CPF = "12345678909";
  // Receipts add up to 1000 + 2500.5 + 12000 = 15500.5, which is I4_01. Expenses add up to 500 +
  // 250.25 = 750.25, which is I4_02. I4_03 is their difference, 14750.25.
  s.receipts = {1000, 0, 2500.5, 0, 0, 0, 0, 0, 0, 0, 0, 12000};
  s.expenses = {500, 250.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  s.I4_01 = 15500.5;
  s.I4_02 = 750.25;
  s.I4_03 = 14750.25;
  s.I4_05 = 14750.25;
  s.I4_07 = 14750.25;
  s.I5_09 = 300;
  s.livestock[0] = {100, 10, 20, 5, 30};
  s.livestock[4] = {3, 0, 0, 0, 0};
  for (int i = 1; i <= properties; ++i) {
    PrintedProperty p;
    p.I2_07 = i;
    // The first property has a share of 100, and every later one 50. The area grows by 120.5 per
    // property.
    p.I2_04 = i == 1 ? 100 : 50;
    p.I2_05 = 1;
    p.I2_01 = "FAZENDA " + std::to_string(i);
    p.I2_02 = 120.5 * i;
    p.I2_03 = "12345678";
    p.I2_06 = "ESTRADA MUNICIPAL KM " + std::to_string(i) + " - UBERABA MG";
    s.properties.push_back(p);
  }
  PrintedAsset longOne;
  longOne.CODIGO = 11;
  // Twenty-five pieces of ten characters ("TRATOR nAB") make 250. Blanks are added on both sides
  // so that printing must trim them.
  for (int i = 0; i < 25; ++i) longOne.I8_1 += "TRATOR " + std::to_string(i % 10) + "AB";
  longOne.I8_1 = "  " + longOne.I8_1 + "   ";  // 250 characters once trimmed
  longOne.I8_2 = 85000;
  s.assets.push_back(longOne);
  s.assets.push_back({13, "GALPAO", 12345.67});
  return s;
}

// Abroad, the second property's country "999" is not in countries, and its receipts of 100 against
// expenses of 150 leave a loss of 50.
inline Schedule taxpayerAbroad() {
  Schedule s;
  s.NOMECONTR = "MARIA EXTERIOR";
  s.CPF = "98765432100";
  s.abroad = true;
  s.I4_01 = 2000;
  s.I4_03 = 4000;
  s.I4_07 = 4000;
  PrintedProperty a;
  a.I2_07 = 1;
  a.I2_04 = 100;
  a.I2_01 = "ESTANCIA LA PAZ";
  a.CODPAIS = "063";
  a.RECEXT = 5000;
  a.DESEXT = 3000;
  a.RESUS = 2000;
  a.ATV_EXTER = "X";
  PrintedProperty b = a;
  b.I2_07 = 2;
  b.CODPAIS = "999";
  b.RECEXT = 100;
  b.DESEXT = 150;
  b.RESUS = 0;
  s.properties = {a, b};
  s.countries["063"] = "ARGENTINA";
  s.debts.push_back({"FINANCIAMENTO DE MAQUINAS", 1000, 0, 250});
  return s;
}

// Text expected at (line, column) of a printed sheet.
struct Check {
  int sheet, line, column;
  std::string text;
};

// A check that names a sheet that is not there stops the test at that point instead of indexing
// past the end.
inline void expectPlaces(const std::vector<PrintedSheet>& sheets, const std::vector<Check>& checks) {
  for (const auto& c : checks) {
    ASSERT_LT(static_cast<size_t>(c.sheet), sheets.size()) << c.text;
    EXPECT_TRUE(printedAt(sheets[static_cast<size_t>(c.sheet)], c.line, c.column, c.text))
        << "sheet " << c.sheet << " line " << c.line << " column " << c.column << ": " << c.text;
  }
}

}  // namespace zel::printing::testing
