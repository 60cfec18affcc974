// The rows of the open declaration's work copies that the computation
// reads, as plain values: the caller reads them from the work copies (live
// rows only, in stored order) and the computation never touches a table.
#pragma once

#include <string>
#include <vector>

#include "platform/sys/date.h"

namespace zel::declaration {

// A row of the properties work copy (ZEL209).
struct PropertyRow {
  double I2_04 = 0;    // the taxpayer's share, per cent
  double RECEXT = 0;   // abroad: receipts in the country's currency
  double DESEXT = 0;   // abroad: expenses in the country's currency
  double VALUSE = 0;   // abroad: units of that currency per US dollar
  double RESUS = 0;    // abroad: result in US$
  double OPC20US = 0;  // abroad: 20 % of gross receipts in US$
  double OPC20RS = 0;  // abroad: the same in reais
};

// A row of the cash-book work copy (ZEL509).
struct CashBookRow {
  Date DT_LC;
  double VALOR = 0;
  int NROIMO = 0;      // position of its property in the properties list; 0 none
  std::string TIPOCR;  // "C" receipt, "D" expense
};

// A row of the debts work copy (ZEL409).
struct DebtRow {
  double I9_2 = 0;  // balance at the end of 2007
  double I9_3 = 0;  // balance at the end of 2008
  double I9_4 = 0;  // paid in 2008
};

// The sum of one column over the rows.
template <class Row>
double columnSum(const std::vector<Row>& rows, double Row::*column) {
  double sum = 0;
  for (const auto& row : rows) sum += row.*column;
  return sum;
}

}  // namespace zel::declaration
