/*
 * Tests printPage1 and printPage2, which lay out the rural activity schedule through a Report over
 * a PageWriter. The print helper builds a writer and a report from the taxpayer's name, CPF and
 * abroad flag, prints page one, adds page two when asked, and takes the bytes. readSheets turns
 * those bytes back into sheets of lines, and Check entries name the text expected at each sheet,
 * line and column. Three cases also compare the whole output with golden files.
 */
#include "printing/schedule_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "golden.h"
#include "platform/sys/text.h"
#include "printing/page_image.h"
#include "schedule_fixture.h"

namespace zel::printing {
namespace {

using testing::dotMatrix;
using testing::expectGolden;
using testing::kCondensed;
using testing::kNormal;

using testing::Check;

void expectPlaces(const std::string& bytes, const std::vector<Check>& checks, size_t sheets) {
  auto printed = readSheets(bytes, kNormal, kCondensed);
  // The sheet count is asserted first so that a missing sheet stops the test before the places are
  // looked up.
  ASSERT_EQ(printed.size(), sheets);
  testing::expectPlaces(printed, checks);
}

std::string print(const Schedule& s, bool page2, PrinterStrings printer = dotMatrix()) {
  PageWriter w;
  Report r(w, printer, {s.NOMECONTR, s.CPF, s.abroad});
  printPage1(r, s, page2);
  return w.take();
}

TEST(SchedulePages, BrazilWithPropertiesOnAContinuationPage) {
  std::string bytes = print(testing::taxpayerInBrazil(28), true);
  const std::string rule2(132, '-');
  std::vector<Check> checks = {
      // header
      {0, 0, 0, std::string(79, '-')},
      {0, 1, 0, "Nome: JOSE DA SILVA PRADO"},
      {0, 1, 58, "EXERCICIO 2009"},
      {0, 2, 0, "CPF: "},
      {0, 2, 6, "123.456.789-09"},
      {0, 2, 58, "Ano-Calendario 2008"},
      {0, 3, 0, "ATIVIDADE RURAL - BRASIL"},
      {0, 3, 46, "IMPOSTO DE RENDA - PESSOA FISICA"},
      {0, 4, 0, "DADOS E IDENTIFICACAO DA ATIVIDADE E DO IMOVEL EXPLORADO"},
      {0, 5, 0, rule2},
      {0, 6, 112, "AREA(ha)    Nro S.R.F"},
      // first and 27th property; the 28th continues after a header of kind 1
      {0, 8, 2, "01"},
      {0, 8, 13, "100,00"},
      {0, 8, 30, "1"},
      {0, 8, 42, "FAZENDA 1"},
      {0, 8, 111, "    120,5"},
      {0, 8, 124, "1234567.8"},
      {0, 9, 42, "ESTRADA MUNICIPAL KM 1 - UBERABA MG"},
      {0, 60, 2, "27"},
      {0, 62, 0, rule2},
      {1, 1, 0, "Nome: JOSE DA SILVA PRADO"},
      {1, 6, 0, "CODIGO  PARTICIPACAO(%) COND. EXPLORACAO"},
      {1, 6, 112, "Nro S.R.F"},
      {1, 7, 0, rule2},
      {1, 8, 2, "28"},
      {1, 8, 42, "FAZENDA 28"},
      // receipts and expenses over the closing rule
      {1, 10, 0, "RECEITAS E DESPESAS"},
      {1, 12, 0, " MES        RECEITA BRUTA MENSAL"},
      {1, 13, 1, "Janeiro"},
      {1, 13, 18, "      1.000,00"},
      {1, 13, 64, "        500,00"},
      {1, 14, 18, "              "},
      {1, 15, 18, "      2.500,50"},
      {1, 26, 0, "TOTAL"},
      {1, 26, 18, "     15.500,50"},
      {1, 26, 64, "        750,25"},
      {1, 27, 0, "APURACAO DO RESULTADO"},
      {1, 29, 0, "APURACAO DO RESULTADO TRIBUTAVEL"},
      {1, 30, 0, "Receita Bruta Total"},
      {1, 30, 64, "     15.500,50"},
      {1, 36, 0, "RESULTADO TRIBUTAVEL"},
      {1, 36, 64, "     14.750,25"},
      {1, 39, 0, "INFORMACOES PARA O EXERCICIO SEGUINTE"},
      {1, 41, 64, "        300,00"},
      {1, 43, 0, "APURACAO DO RESULTADO NAO-TRIBUTAVEL"},
      // page 2 follows on the same sheet
      {1, 46, 0, "MOVIMENTACAO DO REBANHO (quantidade de animais)"},
      {1, 50, 1, "BOVINOS/BUFALINOS"},
      {1, 50, 28, "    100,00"},
      {1, 50, 123, "     95,00"},
      {1, 54, 1, "OUTROS"},
      {1, 54, 123, "      3,00"},
      // assets on a new sheet: 250 characters in three pieces, value on the last
      {2, 4, 1, "BENS DA ATIVIDADE RURAL"},
      {2, 4, 60, "(Valores em Reais)"},
      {2, 6, 0, "CODIGO"},
      {2, 6, 33, "DISCRIMINACAO"},
      {2, 6, 128, "VALOR"},
      {2, 7, 1, "11"},
      {2, 7, 7, "TRATOR 0ABTRATOR 1AB"},
      {2, 9, 119, "     85.000,00"},
      {2, 10, 1, "13"},
      {2, 10, 7, "GALPAO"},
      {2, 10, 119, "     12.345,67"},
      {2, 11, 0, rule2},
      {2, 11, 1, "DIVIDAS VINCULADAS A ATIVIDADE RURAL"},
      {2, 13, 0, "Sem informacoes"},
      {2, 14, 0, std::string(79, '-')},
  };
  expectPlaces(bytes, checks, 3);

  // The pieces: 103, 103 and 44 characters, each at column 7.
  auto sheets = readSheets(bytes, kNormal, kCondensed);
  const auto& lines = sheets[2].lines;
  // The 250-character description is split 103, 103 and 44 across three lines, all at column 7.
  EXPECT_EQ(lines[7].layers[0].substr(7, 103).size(), 103u);
  EXPECT_EQ(lines[8].layers[0].find_first_not_of(' '), 7u);
  std::string description(trim(testing::taxpayerInBrazil(0).assets[0].I8_1));
  ASSERT_EQ(description.size(), 250u);
  EXPECT_EQ(lines[7].layers[0].substr(7, 103), description.substr(0, 103));
  EXPECT_EQ(lines[8].layers[0].substr(7, 103), description.substr(103, 103));
  EXPECT_EQ(lines[9].layers[0].substr(7, 44), description.substr(206));
  // The value shares the last piece's line: columns 51 to 118 stay blank and the value starts at
  // 119.
  EXPECT_EQ(lines[9].layers[0].substr(51, 68).find_first_not_of(' '), std::string::npos);
  expectGolden("schedule_brazil.txt", bytes);
}

TEST(SchedulePages, AbroadWithUnknownCountryAndDebts) {
  std::string bytes = print(testing::taxpayerAbroad(), true);
  std::vector<Check> checks = {
      {0, 3, 0, "ATIVIDADE RURAL - EXTERIOR"},
      {0, 6, 112, "AREA(ha)    "},
      {0, 12, 0, "RECEITAS E DESPESAS"},
      {0, 14, 59, "RECEITA BRUTA          DESPESAS DE"},
      {0, 15, 0, "CODIGO"},
      {0, 16, 0, "DO PAIS      NOME DO PAIS"},
      {0, 18, 2, "063"},
      {0, 18, 8, "ARGENTINA"},
      {0, 18, 58, "      5.000,00"},
      {0, 18, 80, "      3.000,00"},
      {0, 18, 100, "      2.000,00"},
      {0, 18, 119, "      2.000,00"},
      {0, 19, 2, "999"},
      {0, 19, 8, "                                        "},
      {0, 19, 100, "        -50,00"},
      {0, 21, 0, "TOTAL"},
      {0, 21, 119, "      2.000,00"},
      {0, 22, 0, "APURACAO DO RESULTADO"},
      {0, 25, 0, "Resultado I em US$"},
      {0, 26, 0, "Resultado I em R$ "},
      {0, 26, 64, "      4.000,00"},
      {0, 27, 0, "Prejuizo de Exercicio Anterior"},
  };
  expectPlaces(bytes, checks, 2);
  auto sheets = readSheets(bytes, kNormal, kCondensed);
  // No NIRF column abroad.
  EXPECT_LT(sheets[0].lines[8].layers[0].size(), 124u);
  expectGolden("schedule_abroad.txt", bytes);
}

TEST(SchedulePages, PageOneOnlyForThreeTaxpayersEjectsEach) {
  std::string all;
  for (int i = 0; i < 3; ++i) {
    Schedule s = testing::taxpayerInBrazil(1);
    s.NOMECONTR = "CONTRIBUINTE " + std::to_string(i + 1);
    all += print(s, false);
  }
  // With page one only, each taxpayer's output ends in exactly one form feed, so three taxpayers
  // give three sheets.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\f'), 3);
  EXPECT_EQ(all.back(), '\f');
  auto sheets = readSheets(all, kNormal, kCondensed);
  ASSERT_EQ(sheets.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(printedAt(sheets[static_cast<size_t>(i)], 1, 0, "Nome: CONTRIBUINTE " + std::to_string(i + 1)));
    // The dot-matrix strings have no laser prefix, so no sheet begins with ESC.
    EXPECT_FALSE(printedAt(sheets[static_cast<size_t>(i)], 0, 0, "\x1b"));
  }
  expectGolden("page1_three.txt", all);
}

TEST(SchedulePages, NoPropertiesNoAssetsAndHelperRules) {
  Schedule s = testing::taxpayerInBrazil(0);
  s.assets.clear();
  // A printer with empty control strings and the third flag set draws its rules with underscores:
  // 80 and 135 wide instead of 79 and 132 dashes.
  PrinterStrings helper{"", "", true, false};
  std::string bytes = print(s, true, helper);
  auto sheets = readSheets(bytes, "", "");
  const std::string rule1(80, '_'), rule2(135, '_');
  ASSERT_FALSE(sheets.empty());
  const auto& sh = sheets[0];
  // The heading's closing rule follows the column rule directly.
  EXPECT_TRUE(printedAt(sh, 7, 0, rule2));
  EXPECT_TRUE(printedAt(sh, 8, 0, rule1));
  EXPECT_TRUE(printedAt(sh, 8, 0, "RECEITAS E DESPESAS"));
  bool assetsEmpty = false;
  // The loop looks for the assets heading at column 1 on any line. The empty section must read
  // heading, rule, "Sem informacoes", rule on four lines in a row.
  for (size_t l = 0; l + 2 < sh.lines.size(); ++l)
    if (printedAt(sh, static_cast<int>(l), 1, "BENS DA ATIVIDADE RURAL"))
      assetsEmpty = printedAt(sh, static_cast<int>(l) + 1, 0, rule1) &&
                    printedAt(sh, static_cast<int>(l) + 2, 0, "Sem informacoes") &&
                    printedAt(sh, static_cast<int>(l) + 3, 0, rule1);
  EXPECT_TRUE(assetsEmpty);
}

TEST(SchedulePages, LaserPrinterStartsWithPageLengthAndPitch) {
  PrinterStrings laser = dotMatrix();
  laser.laser = true;
  std::string bytes = print(testing::taxpayerInBrazil(1), false, laser);
  // For a laser printer, two escape sequences, each followed by CR, come before the normal string.
  // The first rule follows after one more CR.
  EXPECT_TRUE(bytes.starts_with("\x1b&l74P\r\x1b(s0P\x12\r" + std::string(79, '-')));
}

TEST(SchedulePages, PageTwoAlone) {
  PageWriter w;
  Schedule s = testing::taxpayerAbroad();
  Report r(w, dotMatrix(), {s.NOMECONTR, s.CPF, s.abroad});
  // Page two printed alone still starts with the header. The declaration abroad has no assets, so
  // "Sem informacoes" appears. Its debt prints the first amount at column 83 and the last at
  // column 119.
  printPage2(r, s);
  std::vector<Check> checks = {
      {0, 1, 0, "Nome: MARIA EXTERIOR"},
      {0, 4, 0, "MOVIMENTACAO DO REBANHO"},
      {0, 13, 0, std::string(79, '-')},
      {0, 13, 1, "BENS DA ATIVIDADE RURAL"},
      {0, 15, 0, "Sem informacoes"},
      {0, 16, 1, "DIVIDAS VINCULADAS A ATIVIDADE RURAL"},
      {0, 16, 60, "(Valores em Reais)"},
      {0, 18, 22, "DISCRIMINACAO"},
      {0, 18, 78, "CONTRAIDAS ATE 2007"},
      {0, 19, 1, "FINANCIAMENTO DE MAQUINAS"},
      {0, 19, 83, "      1.000,00"},
      {0, 19, 119, "        250,00"},
      {0, 20, 0, std::string(132, '-')},
  };
  expectPlaces(w.bytes(), checks, 1);
}

}  // namespace
}  // namespace zel::printing
