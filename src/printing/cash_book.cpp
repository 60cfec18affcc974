/*
 * Prints a monthly cash book, a yearly summary and a notes list through a Report. printCashBook
 * hands the entries to the local CashBook class. Its print walks them in order, writing a page
 * header, a carried balance when due, one line per entry in the receipts or expenses column, and
 * month totals whenever the month changes or the page fills. Running sums live in CashBook's
 * members, and only totals() resets the month ones. entriesForMonths selects and date-sorts the
 * entries for the chosen months before printing.
 */
#include "printing/cash_book.h"

#include <algorithm>
#include <cmath>

#include "helpers/text_helpers.h"
#include "platform/sys/text.h"
#include "printing/schedule_pages.h"

namespace zel::printing {
namespace {

constexpr const char* kBaseYear = "2008";
constexpr int kLastEntryLine = 49;
constexpr int kFillerEnd = 50;
constexpr int kReceiptAt = 51;
constexpr int kExpenseAt = 65;

std::string threeDigits(int n) {
  std::string t = std::to_string(n);
  // Pads to three digits: 7 gives "007", while 1234 stays as it is.
  return t.size() < 3 ? std::string(3 - t.size(), '0') + t : t;
}

std::string bookMoney(double v) { return pictured(v, "@Ez 99,999,999.99"); }

class CashBook {
 public:
  CashBook(Report& r, const Schedule& s, const CashBookOptions& o) : r_(r), s_(s), o_(o) {}

  void print(const std::vector<CashEntry>& entries);

 private:
  void header();
  void newPage() {
    ++page_;
    header();
  }
  // A value in the receipts column when it is 0 or more, else its
  // absolute value in the expenses column.
  void signedValue(int line, double v) {
    if (v >= 0) r_.at(line, kReceiptAt, bookMoney(v));
    else r_.at(line, kExpenseAt, bookMoney(std::fabs(v)));
  }
  void filler();
  void totals(bool withFiller);
  double weight(int property) const {
    // Property numbers are 1-based into s_.properties, and the stored figure is divided by 100, so
    // 50 halves the amount. Numbers out of range weigh 1 and leave the value as entered.
    if (property >= 1 && static_cast<size_t>(property) <= s_.properties.size())
      return s_.properties[static_cast<size_t>(property) - 1].I2_04 / 100;
    return 1;
  }
  void terms();
  void term(bool opening);
  void identification(int line);

  Report& r_;
  const Schedule& s_;
  const CashBookOptions& o_;
  int page_ = 1;
  int month_ = 0;
  double balance_ = 0;   // LSALDO
  double monthNet_ = 0;  // LSALDOM
  double monthIn_ = 0;   // LSALDOR
  double monthOut_ = 0;  // LSALDOD
};

void CashBook::header() {
  r_.at(0, 0, r_.rule1());
  r_.at(1, 0, "Livro Caixa de");
  r_.at(1, 15, r_.taxpayer().NOMECONTR.substr(0, 38));
  // With AVANCA_PAG the header adds the first three characters of TRAZ_MES(month_) and the base
  // year; otherwise only the page number is printed.
  if (o_.AVANCA_PAG)
    r_.at(1, 55, "Ref. " + TRAZ_MES(month_).substr(0, 3) + "/" + kBaseYear + " Pag. " +
                     threeDigits(page_));
  else
    r_.at(1, 70, " Pag. " + threeDigits(page_));
  r_.at(2, 0, r_.rule1());
  r_.at(3, 0, r_.rule1());
  r_.at(4, 1, "Data       Descricao                                 Receitas      Despesas");
  r_.at(5, 0, r_.rule1());
}

// A diagonal from column 10 of the next line down to line 46, then
// straight down at column 48 to line 50: nothing can be added below the
// month's last entry.
void CashBook::filler() {
  int line = r_.next();
  r_.at(line, 0, "--------");
  if (line <= 46) {
    int step = 45 / (kFillerEnd - line);
    int column = 10;
    for (; line <= 46; ++line, column += step) r_.at(line, column, "-" + std::string(static_cast<size_t>(step), '-'));
  }
  // When the next line is already past 46, only this vertical part is drawn; past 50, nothing is
  // drawn beyond the dashes at column 0.
  for (; line <= kFillerEnd; ++line) r_.at(line, 48, "--");
}

void CashBook::totals(bool withFiller) {
  if (withFiller) filler();
  r_.below(0, r_.rule1());
  r_.below(22, "Totais do Mes");
  r_.here(kReceiptAt, bookMoney(monthIn_));
  r_.here(kExpenseAt, bookMoney(monthOut_));
  r_.below(22, monthNet_ >= 0 ? "Saldo do Mes" : "Deficit do Mes");
  // A negative net is printed as its absolute value in the expenses column, under a Deficit label.
  signedValue(r_.line(), monthNet_);
  r_.below(22, balance_ >= 0 ? "Saldo Acumulado" : "Deficit Acumulado");
  signedValue(r_.line(), balance_);
  if (!withFiller) r_.below(0, r_.rule1());
  // Only the month sums are reset; balance_ carries into the next month.
  monthNet_ = monthIn_ = monthOut_ = 0;
}

void CashBook::print(const std::vector<CashEntry>& entries) {
  auto first = std::find_if(entries.begin(), entries.end(),
                            [](const CashEntry& e) { return !e.DT_LC.empty(); });
  // Undated entries are skipped throughout; with none dated, nothing is printed, not even a
  // header.
  if (first == entries.end()) return;
  // With QUEMES 1, numbering starts at 2, and the opening term printed at the end shows page
  // "001".
  page_ = o_.QUEMES == 1 ? 2 : 1;
  month_ = first->DT_LC.month();
  // The opening balance is receipts minus expenses for every month before MES_INIC, capped at 12:
  // MES_INIC 3 sums months 1 and 2.
  if (o_.CALC_SALD)
    for (int m = 1; m < o_.MES_INIC && m <= 12; ++m)
      balance_ += s_.receipts[static_cast<size_t>(m - 1)] - s_.expenses[static_cast<size_t>(m - 1)];
  bool carriedDue = true;
  header();
  for (const auto& e : entries) {
    if (e.DT_LC.empty()) continue;
    if (e.DT_LC.month() != month_) {
      // With AVANCA_PAG, each month closes with filler and totals and begins on a new page with a
      // fresh carried balance. Otherwise totals follow on the same page, and the carried balance
      // appears only at the start.
      if (o_.AVANCA_PAG) {
        totals(true);
        carriedDue = true;
        r_.below(0, r_.rule1());
        month_ = e.DT_LC.month();
        newPage();
      } else {
        totals(false);
        month_ = e.DT_LC.month();
      }
    }
    // A full page is closed with a rule and a blank line before the new header; the month stays
    // the same.
    if (r_.next() > kLastEntryLine) {
      r_.below(0, r_.rule1());
      r_.blankLine();
      newPage();
    }
    if (carriedDue && o_.CALC_SALD) {
      r_.below(0, r_.rule1());
      // Characters 3-4 of the dd/mm text are the month. The carried line is dated the first of
      // that month, with the base year's last two digits.
      std::string mm = e.DT_LC.dmy(false).substr(3, 2);
      r_.below(0, "01/" + mm + "/" + std::string(kBaseYear).substr(2));
      r_.here(22, "Saldo Anterior");
      signedValue(r_.line(), balance_);
    }
    carriedDue = false;
    double amount = e.VALOR * weight(e.NROIMO);
    // Only a trimmed TIPOCR of "C" is a receipt; any other value, blank included, counts as an
    // expense.
    bool receipt = trim(e.TIPOCR) == "C";
    r_.below(0, e.DT_LC.dmy(false));
    r_.here(9, e.DESCR);
    r_.here(receipt ? kReceiptAt : kExpenseAt, bookMoney(amount));
    if (receipt) {
      balance_ += amount;
      monthNet_ += amount;
      monthIn_ += amount;
    } else {
      balance_ -= amount;
      monthNet_ -= amount;
      monthOut_ += amount;
    }
  }
  if (o_.AVANCA_PAG) {
    totals(true);
    r_.below(0, r_.rule1());
    r_.blankLine();
    r_.below(0, " ");
  } else {
    totals(false);
    r_.blankLine();
  }
  // The terms come last, so page_ already holds the final page; it is advanced once more before
  // both terms read it.
  if (o_.QUEMES == 1) {
    ++page_;
    terms();
  }
}

void CashBook::identification(int line) {
  std::string name(trim(r_.taxpayer().NOMECONTR));
  r_.at(line, 1, name);
  r_.at(line, 1 + static_cast<int>(name.size()) + 1, "CPF nro");
  // The CPF text goes one column after where the writer stopped.
  r_.here(r_.writer().column() + 1, cpfText(r_.taxpayer().CPF));
  r_.at(line + 14, 18, std::string(50, '_'));
  r_.at(line + 15, 18, r_.taxpayer().NOMECONTR);
  r_.at(line + 16, 0, " ");
}

void CashBook::term(bool opening) {
  // n is the total leaf count stated in both terms.
  const std::string n = std::to_string(page_);
  r_.at(1, 19, "LIVRO CAIXA (Lei Numero 9.250/95 , art. 18)         Pag. " +
                   (opening ? std::string("001") : threeDigits(page_)));
  r_.at(2, 19, std::string(42, '_'));
  if (opening) {
    r_.at(6, 23, "T E R M O   D E   A B E R T U R A ");
    r_.at(7, 23, std::string(33, '_'));
  } else {
    r_.at(6, 19, "T E R M O   D E   E N C E R R A M E N T O");
    r_.at(7, 19, std::string(41, '_'));
  }
  r_.at(15, 5, "Este livro contem " + n + " folhas numeradas sequencialmente de 1 a " + n + " e");
  r_.at(16, 1, opening ? "servira para o lancamento das receitas e despesas na atividade rural,"
                       : "serviu para o lancamento das receitas e despesas na atividade rural,");
  r_.at(17, 1, std::string("no ano calendario ") + kBaseYear +
                   ", de que trata o artigo 18 da Lei numero 9.250/95,");
  r_.at(18, 1, "do contribuinte abaixo identificado:");
  identification(22);
}

void CashBook::terms() {
  term(true);
  term(false);
}

}  // namespace

std::vector<CashEntry> entriesForMonths(std::vector<CashEntry> entries, const CashBookOptions& o) {
  int from = o.QUEMES == 1 ? 1 : o.MES_INIC;
  // QUEMES 1 takes the whole year and keeps undated entries; 2 takes only month MES_INIC; any
  // other value takes MES_INIC through MES_FINAL.
  int to = o.QUEMES == 1 ? 12 : o.QUEMES == 2 ? o.MES_INIC : o.MES_FINAL;
  std::erase_if(entries, [&](const CashEntry& e) {
    if (e.DT_LC.empty()) return o.QUEMES != 1;
    return e.DT_LC.month() < from || e.DT_LC.month() > to;
  });
  // stable_sort keeps entries with equal dates in their input order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CashEntry& a, const CashEntry& b) { return a.DT_LC < b.DT_LC; });
  return entries;
}

void printCashBook(Report& r, const Schedule& s, const std::vector<CashEntry>& entries,
                   const CashBookOptions& o) {
  CashBook(r, s, o).print(entries);
}

void printCashSummary(Report& r, const Schedule& s) {
  r.blankLine();
  r.writer().eject();
  r.header(0);
  double in = 0, out = 0;
  for (size_t m = 0; m < 12; ++m) {
    in += s.receipts[m];
    out += s.expenses[m];
  }
  r.at(15, 0, "");
  monthTable(r, s.receipts, s.expenses, in, out, "");
  r.blankLine();
  r.writer().eject();
}

void printNotes(Report& r, const std::vector<std::string>& notes) {
  if (notes.empty()) return;
  auto block = [&] {
    // At the very top of a page, the rule goes on the current line rather than one below, so no
    // blank line opens the page.
    if (r.line() == 0 && r.writer().column() == 0) r.here(0, r.rule1());
    else r.below(0, r.rule1());
    r.below(5, cpfText(r.taxpayer().CPF));
    r.here(23, r.taxpayer().NOMECONTR.substr(0, 43));
    r.below(0, r.rule1());
  };
  block();
  for (size_t i = 0; i < notes.size(); ++i) {
    r.below(6, notes[i]);
    // When the next line passes kPageLines, the page is closed and ejected, and the CPF block
    // repeats only if notes remain.
    if (r.next() > kPageLines) {
      r.below(0, r.rule1());
      r.blankLine();
      r.writer().eject();
      r.at(0, 0, r.rule1());
      r.blankLine();
      if (i + 1 < notes.size()) block();
    }
  }
  r.below(0, r.rule1());
  r.blankLine();
}

}  // namespace zel::printing
