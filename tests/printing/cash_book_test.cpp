/*
 * Prints the cash book, its yearly summary page and the notes into a PageWriter, splits the bytes
 * into sheets with readSheets, and checks texts at sheet, line and column places; some tests also
 * compare the bytes with golden files. printBook runs the entries through entriesForMonths with
 * the same options that printCashBook gets, so entries outside the chosen months are dropped
 * before printing. The sample entries are out of date order and include an undated entry and a
 * property number that the schedule does not hold.
 */
#include "printing/cash_book.h"

#include <gtest/gtest.h>

#include <vector>

#include "golden.h"
#include "printing/page_image.h"
#include "schedule_fixture.h"

namespace zel::printing {
namespace {

using testing::expectGolden;
using testing::expectPlaces;

// Every date falls in 2008.
Date d(int day, int month) { return *Date::fromYmd(2008, month, day); }

// C entries print in the receipts column (51) and D entries in the expenses column (65); the
// second number names a property whose share scales the amount.
std::vector<CashEntry> sampleEntries() {
  return {
      {d(15, 3), "VACINA", 450, 0, "D"},
      {d(5, 1), "VENDA DE GADO", 1000, 2, "C"},
      {Date(), "SEM DATA", 999, 0, "C"},
      {d(10, 1), "RACAO", 300, 0, "D"},
      {d(20, 1), "ADUBO", 200, 7, "D"},
      {d(2, 3), "LEITE", 100, 1, "C"},
  };
}

std::string printBook(const Schedule& s, const std::vector<CashEntry>& all, const CashBookOptions& o) {
  PageWriter w;
  Report r(w, testing::dotMatrix(), {s.NOMECONTR, s.CPF, s.abroad});
  printCashBook(r, s, entriesForMonths(all, o), o);
  return w.take();
}

// January: 1000 at 50% gives 500 of receipts, and 300 + 200 gives 500 of expenses, so the balance
// is zero. March: 100 of receipts against 450 of expenses gives the deficit of 350. The opening
// term is page 001, the entries page 002 and the closing term 003.
TEST(CashBook, AllMonthsWithTermsAndParticipation) {
  Schedule s = testing::taxpayerInBrazil(2);
  CashBookOptions o;  // all months, same page, no carried balance
  std::string bytes = printBook(s, sampleEntries(), o);
  auto sheets = readSheets(bytes, testing::kNormal, testing::kCondensed);
  ASSERT_EQ(sheets.size(), 3u);
  const std::string rule(79, '-');
  expectPlaces(sheets, {
      {0, 0, 0, rule},
      {0, 1, 0, "Livro Caixa de"},
      {0, 1, 15, s.NOMECONTR.substr(0, 38)},
      {0, 1, 70, " Pag. 002"},
      {0, 4, 1, "Data       Descricao"},
      {0, 6, 0, "05/01/08"},
      {0, 6, 9, "VENDA DE GADO"},
      {0, 6, 51, "       500,00"},  // property 2 holds 50%
      {0, 7, 65, "       300,00"},
      {0, 8, 0, "20/01/08"},
      {0, 8, 65, "       200,00"},  // no such property: in full
      {0, 9, 0, rule},
      {0, 10, 22, "Totais do Mes"},
      {0, 10, 51, "       500,00"},
      {0, 10, 65, "       500,00"},
      {0, 11, 22, "Saldo do Mes"},
      {0, 12, 22, "Saldo Acumulado"},
      {0, 13, 0, rule},
      {0, 14, 0, "02/03/08"},
      {0, 15, 9, "VACINA"},
      {0, 18, 22, "Deficit do Mes"},
      {0, 18, 65, "       350,00"},
      {0, 19, 22, "Deficit Acumulado"},
      {0, 19, 65, "       350,00"},
      {0, 20, 0, rule},
      // opening and closing terms: three sheets in all
      {1, 1, 19, "LIVRO CAIXA (Lei Numero 9.250/95 , art. 18)         Pag. 001"},
      {1, 2, 19, std::string(42, '_')},
      {1, 6, 23, "T E R M O   D E   A B E R T U R A"},
      {1, 7, 23, std::string(33, '_')},
      {1, 15, 5, "Este livro contem 3 folhas numeradas sequencialmente de 1 a 3 e"},
      {1, 16, 1, "servira para o lancamento"},
      {1, 17, 1, "no ano calendario 2008, de que trata o artigo 18 da Lei numero 9.250/95,"},
      {1, 18, 1, "do contribuinte abaixo identificado:"},
      {1, 22, 1, "JOSE DA SILVA PRADO CPF nro 123.456.789-09"},
      {1, 36, 18, std::string(50, '_')},
      {1, 37, 18, s.NOMECONTR},
      {2, 1, 19, "LIVRO CAIXA (Lei Numero 9.250/95 , art. 18)         Pag. 003"},
      {2, 6, 19, "T E R M O   D E   E N C E R R A M E N T O"},
      {2, 7, 19, std::string(41, '_')},
      {2, 15, 5, "Este livro contem 3 folhas"},
      {2, 16, 1, "serviu para o lancamento"},
  });
  // The undated entry is neither printed nor counted.
  EXPECT_EQ(bytes.find("SEM DATA"), std::string::npos);
  // The golden file covers every byte, including what the placed texts leave unchecked.
  expectGolden("cash_book_all.txt", bytes);
}

// January (-300) and February (+50) carry a previous balance of 250 into March, shown in the
// expenses column. March's own -350 then brings the accumulated deficit to 600.
TEST(CashBook, OneMonthCarriesANegativeBalance) {
  Schedule s = testing::taxpayerInBrazil(1);
  s.receipts[0] = 100;
  s.expenses[0] = 400;
  s.receipts[1] = 50;
  s.expenses[1] = 0;
  CashBookOptions o{2, 3, 3, true, true};
  auto sheets = readSheets(printBook(s, sampleEntries(), o), testing::kNormal, testing::kCondensed);
  ASSERT_EQ(sheets.size(), 1u);
  expectPlaces(sheets, {
      {0, 1, 55, "Ref. Mar/2008 Pag. 001"},
      {0, 6, 0, std::string(79, '-')},
      {0, 7, 0, "01/03/08"},
      {0, 7, 22, "Saldo Anterior"},
      {0, 7, 65, "       250,00"},
      {0, 8, 0, "02/03/08"},
      {0, 9, 0, "15/03/08"},
      // the filler from the next line down
      {0, 10, 0, "--------"},
      {0, 10, 10, "--"},
      {0, 46, 46, "--"},
      {0, 47, 48, "--"},
      {0, 50, 48, "--"},
      {0, 52, 22, "Totais do Mes"},
      {0, 54, 22, "Deficit Acumulado"},
      {0, 54, 65, "       600,00"},
  });
  // January's entries are not in a March book.
  EXPECT_FALSE(printedAt(sheets[0], 8, 9, "VENDA"));
}

TEST(CashBook, MonthEndingOnLine49HasAFillerOnLine50Only) {
  Schedule s = testing::taxpayerInBrazil(1);
  std::vector<CashEntry> entries;
  for (int i = 0; i < 44; ++i) entries.push_back({d(1 + i % 28, 4), "ITEM", 10, 0, "D"});
  entries.push_back({d(3, 5), "MAIO", 10, 0, "C"});
  CashBookOptions o{3, 4, 5, true, false};
  auto sheets = readSheets(printBook(s, entries, o), testing::kNormal, testing::kCondensed);
  ASSERT_EQ(sheets.size(), 2u);
  const auto& april = sheets[0];
  expectPlaces(sheets, {
      {0, 1, 55, "Ref. Abr/2008 Pag. 001"},
      {0, 49, 9, "ITEM"},
      {0, 50, 0, "--------"},
      {0, 50, 48, "--"},
      {0, 51, 0, std::string(79, '-')},
      {0, 52, 51, "             "},
      {0, 52, 65, "       440,00"},
      {1, 1, 55, "Ref. Mai/2008 Pag. 002"},
      {1, 6, 9, "MAIO"},
  });
  EXPECT_EQ(april.lines[49].layers.size(), 1u) << "no filler over the last entry";
  EXPECT_EQ(april.lines[50].layers[0].find_first_not_of(" -"), std::string::npos);
}

// A month range with no dated entries, or a list holding only an undated entry, prints no bytes at
// all, not even a heading.
TEST(CashBook, NothingDatedPrintsNothing) {
  Schedule s = testing::taxpayerInBrazil(1);
  CashBookOptions o{2, 6, 6, false, false};
  EXPECT_TRUE(printBook(s, sampleEntries(), o).empty());
  EXPECT_TRUE(printBook(s, {{Date(), "X", 1, 0, "C"}}, CashBookOptions{}).empty());
}

TEST(CashBook, SummaryPage) {
  Schedule s = testing::taxpayerInBrazil(1);
  PageWriter w;
  Report r(w, testing::dotMatrix(), {s.NOMECONTR, s.CPF, s.abroad});
  printCashSummary(r, s);
  std::string bytes = w.take();
  EXPECT_TRUE(bytes.starts_with("\r\n\f")) << "on a sheet of its own";
  EXPECT_TRUE(bytes.ends_with("\f"));
  // substr(3) drops the leading CR, LF and form feed before the page is read.
  auto sheets = readSheets(bytes.substr(3), testing::kNormal, testing::kCondensed);
  ASSERT_EQ(sheets.size(), 1u);
  expectPlaces(sheets, {
      {0, 1, 58, "EXERCICIO 2009"},
      {0, 15, 0, "RECEITAS E DESPESAS"},
      {0, 16, 0, std::string(79, '-')},
      {0, 17, 0, " MES        RECEITA BRUTA MENSAL"},
      {0, 18, 1, "Janeiro"},
      {0, 29, 18, "     12.000,00"},
      {0, 31, 0, "TOTAL"},
      {0, 31, 18, "     15.500,50"},
      {0, 31, 64, "        750,25"},
      {0, 32, 0, std::string(79, '-')},
  });
  expectGolden("cash_summary.txt", bytes);
}

TEST(Notes, TwoTaxpayersOnOnePageAndAPageBreak) {
  PageWriter w;
  Schedule a = testing::taxpayerInBrazil(0), b = testing::taxpayerAbroad();
  {
    Report r(w, testing::dotMatrix(), {a.NOMECONTR, a.CPF, false});
    printNotes(r, {"PRIMEIRA NOTA", "SEGUNDA NOTA"});
    printNotes(r, {});
  }
  {
    Report r(w, testing::dotMatrix(), {b.NOMECONTR, b.CPF, true});
    std::vector<std::string> many;
    for (int i = 0; i < 60; ++i) many.push_back("NOTA " + std::to_string(i + 1));
    printNotes(r, many);
  }
  std::string bytes = w.take();
  auto sheets = readSheets(bytes, testing::kNormal, testing::kCondensed);
  ASSERT_EQ(sheets.size(), 2u);
  const std::string rule(79, '-');
  expectPlaces(sheets, {
      {0, 0, 0, rule},
      {0, 1, 5, "123.456.789-09"},
      {0, 1, 23, "  JOSE DA SILVA PRADO"},
      {0, 2, 0, rule},
      {0, 3, 6, "PRIMEIRA NOTA"},
      {0, 4, 6, "SEGUNDA NOTA"},
      {0, 5, 0, rule},
      {0, 7, 0, rule},
      {0, 8, 5, "987.654.321-00"},
      {0, 10, 6, "NOTA 1"},
      {0, 60, 6, "NOTA 51"},
      {0, 61, 0, rule},
      {1, 0, 0, rule},
      {1, 2, 0, rule},
      {1, 3, 5, "987.654.321-00"},
      {1, 5, 6, "NOTA 52"},
      {1, 13, 6, "NOTA 60"},
      {1, 14, 0, rule},
  });
  expectGolden("notes_two.txt", bytes);
}

}  // namespace
}  // namespace zel::printing
