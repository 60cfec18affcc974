// What every printed page shares: the writer, the printer's control
// strings and rules, the taxpayer named in the headers, and the schedule's
// page header (also the top of the cash book's summary page).
#pragma once

#include <string>
#include <string_view>

#include "printing/page_writer.h"

namespace zel::printing {

// The printer's side of a run.
struct PrinterStrings {
  std::string STRING0;  // normal pitch
  std::string STRING1;  // condensed pitch
  bool helperModel = false;  // "NAO DOS": rules are underscores
  bool laser = false;        // TEM_LASER
};

// The taxpayer printed.
struct Taxpayer {
  std::string NOMECONTR;
  std::string CPF;
  bool abroad = false;
};

inline constexpr int kPageLines = 60;  // NROLINHAS

class Report {
 public:
  Report(PageWriter& writer, PrinterStrings printer, Taxpayer who);

  PageWriter& writer() { return w_; }
  const PrinterStrings& printer() const { return printer_; }
  const Taxpayer& taxpayer() const { return who_; }

  // LIN_DIV1 (normal pitch) and LIN_DIV2 (condensed).
  const std::string& rule1() const { return rule1_; }
  const std::string& rule2() const { return rule2_; }

  int line() const { return w_.line(); }
  int next() const { return w_.line() + 1; }
  void at(int line, int column, std::string_view text) { w_.at(line, column, text); }
  // On the current line.
  void here(int column, std::string_view text) { w_.at(w_.line(), column, text); }
  // On the line after the last one written.
  void below(int column, std::string_view text) { w_.at(next(), column, text); }
  void blankLine() { below(0, ""); }
  // A pitch string with a rule over it, on the current line.
  void pitchAndRule(const std::string& pitch, const std::string& rule);

  // Laser printers: page length and fixed pitch at the top of the page.
  void laserStart();
  // The schedule's page header (CABECPAG): kind 0 at the top of the current
  // page, any other kind on a new page, with the heading of the block that
  // continues (1 properties, 2 receipts abroad, 3 assets, 4 debts).
  void header(int kind);
  // A blank line, a form feed and the plain header.
  void ejectAndHeader();

 private:
  PageWriter& w_;
  PrinterStrings printer_;
  Taxpayer who_;
  std::string rule1_, rule2_;
};

// "@Ez 999,999,999.99": zero as blanks, "." and "," exchanged.
std::string money(double value);
// Any value through a picture.
std::string pictured(double value, std::string_view mask);
// The CPF as "999.999.999-99".
std::string cpfText(const std::string& cpf);

}  // namespace zel::printing
