/*
 * Keeps the monthly table as masked text cells, converting with moneyText one way and CAR_TO_VAL
 * the other. Cash-book sums flow from SOMA_RUR into TRECRUR and TDESRUR, and then from
 * monthsFromCashBook into the REND_RURAL cells. annualTotals and VE_DESPESAS read the cells, so
 * they reflect the cash book only after that copy. convertMonths works on CALC_MENS, a separate
 * table whose row after the twelve months holds the totals.
 */
#include "declaration/monthly_totals.h"

#include "declaration/money_fields.h"
#include "helpers/text_helpers.h"
#include "platform/sys/text.h"

namespace zel::declaration {

namespace {
constexpr int kReceipts = 0;
constexpr int kExpenses = 1;
// Digits, point and sign a cell's mask has room for ("999,999,999.99"
// without its thousands marks).
constexpr int kCellDigits = 12;
}  // namespace

std::string monthCell(double value) { return moneyText(value); }

double monthValue(const std::string& cell) { return CAR_TO_VAL(cell); }

void annualTotals(DeclarationState& d) {
  double receipts = 0, expenses = 0;
  for (const auto& month : d.REND_RURAL) {
    receipts += monthValue(month[kReceipts]);
    expenses += monthValue(month[kExpenses]);
  }
  d.I4_01 = receipts;
  d.I4_02 = expenses;
}

bool VE_DESPESAS(DeclarationState& d) {
  bool any = false;
  for (int m = 0; m < kMonths; ++m) {
    // Worked example: receipts 100 against expenses 150 marks the month. Equal values leave it
    // unmarked.
    const bool negative = monthValue(d.REND_RURAL[m][kReceipts]) < monthValue(d.REND_RURAL[m][kExpenses]);
    d.MES_NEG[m] = negative ? '*' : ' ';
    any = any || negative;
  }
  return any;
}

void SOMA_RUR(DeclarationState& d, const std::vector<PropertyRow>& properties,
              const std::vector<CashBookRow>& cashBook) {
  // Both arrays are zeroed first, so every call sums the whole cash book again.
  d.TRECRUR.fill(0);
  d.TDESRUR.fill(0);
  for (const auto& row : cashBook) {
    if (row.DT_LC.empty()) continue;
    const int month = row.DT_LC.month();
    // Dates outside months 1 to 12 are skipped instead of indexing beyond the arrays.
    if (month < 1 || month > kMonths) continue;
    double weight = 1;
    // Worked example: a share I2_04 of 50 makes an entry of 1000 count as 500. An NROIMO of 0, or
    // one beyond the list, counts the entry in full.
    if (row.NROIMO > 0 && static_cast<size_t>(row.NROIMO) <= properties.size())
      weight = properties[static_cast<size_t>(row.NROIMO) - 1].I2_04 / 100;
    const double amount = row.VALOR * weight;
    if (row.TIPOCR == "C") d.TRECRUR[month - 1] += amount;
    else if (row.TIPOCR == "D") d.TDESRUR[month - 1] += amount;
  }
}

bool monthsFromCashBook(DeclarationState& d) {
  // Every month is checked before any cell is written, so one month that overflows leaves the
  // whole table unchanged.
  for (int m = 0; m < kMonths; ++m)
    if (!fitsNumberField(d.TRECRUR[m], kCellDigits, 2) || !fitsNumberField(d.TDESRUR[m], kCellDigits, 2))
      return false;
  for (int m = 0; m < kMonths; ++m) {
    d.REND_RURAL[m][kReceipts] = monthCell(d.TRECRUR[m]);
    d.REND_RURAL[m][kExpenses] = monthCell(d.TDESRUR[m]);
  }
  return true;
}

void convertMonths(DeclarationState& d, int column) {
  if (column != 1 && column != 2) return;
  // For column 1 the values go to column 2, and for column 2 they go to column 1.
  const size_t from = static_cast<size_t>(column), to = column == 1 ? 2 : 1;
  double reais = 0, dollars = 0;
  for (size_t m = 0; m < kMonths; ++m) {
    auto& row = d.CALC_MENS[m];
    const double v = monthValue(row[from]);
    const double rate = kDollar2008[m];
    // Worked example with a rate of 2: 100 in reais gives 50 dollars, and 50 dollars give 100 in
    // reais.
    double other = DESPREZA(column == 1 ? v / rate : v * rate);
    // A value that does not fit becomes 0, giving a blank cell, and it adds 0 to its column's
    // total.
    if (!fitsNumberField(other, kCellDigits, 2)) other = 0;
    row[to] = monthCell(other);
    reais += column == 1 ? v : other;
    dollars += column == 1 ? other : v;
  }
  // Row kMonths is the totals row, after the twelve months.
  d.CALC_MENS[kMonths][1] = monthCell(reais);
  d.CALC_MENS[kMonths][2] = monthCell(dollars);
  d.QCR = d.QCR1 = reais;
  d.QUF = 0;
}

bool readsAsAmount(const std::string& text) {
  const std::string t = trim(text);
  if (t.empty()) return false;
  bool digit = false, comma = false;
  // Worked examples: "1.234,56" and "-12" read as amounts. "1,2.3" does not (a point after the
  // comma), nor does "." (no digit), nor "--1" (a second minus).
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '-' && i == 0) continue;
    else if (c == '.' && !comma) continue;
    else if (c == ',' && !comma) comma = true;
    else return false;
  }
  return digit;
}

}  // namespace zel::declaration
