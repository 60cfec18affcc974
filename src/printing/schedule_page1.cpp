/*
 * Prints page 1 of one taxpayer's schedule through a Report: the header, the property list, the
 * months or the receipts abroad, the result lines and the next-year lines. Before each block a
 * room check ejects the page and redraws the plain header when the block would run past
 * kPageLines. Each block writes relative to the writer's current line, so their order in
 * printPage1 is their order on paper. When page 2 is wanted, page2Body continues on the same
 * writer.
 */
#include <string>

#include "helpers/text_helpers.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "platform/ui/mask.h"
#include "printing/schedule_pages.h"
#include "printing/schedule_texts.h"

namespace zel::printing {
namespace {

constexpr int kValueColumn = 64;

struct ValueLine {
  std::string_view label;
  double Schedule::*value;
};

// The result and what carries into the next year: label at 0, value at 64.
constexpr ValueLine kResultAbroad[] = {
    {"Resultado I em US$", &Schedule::I4_01},
    {"Resultado I em R$ ", &Schedule::I4_03},
};
constexpr ValueLine kResultBrazil[] = {
    {"Receita Bruta Total", &Schedule::I4_01},
    {"Despesas de custeio e investimentos", &Schedule::I4_02},
    {"Resultado I ", &Schedule::I4_03},
};
constexpr ValueLine kResultBoth[] = {
    {"Prejuizo de Exercicio Anterior", &Schedule::I4_04},
    {"Resultado apos a comp. de prejuizo", &Schedule::I4_05},
    {"Opcao pelo Arbitramento sobre Receita Bruta ", &Schedule::I4_06},
    {"RESULTADO TRIBUTAVEL", &Schedule::I4_07},
};
constexpr ValueLine kNextYear[] = {
    {"Prejuizo a compensar", &Schedule::I5_08},
    {"Receita recebida em 2008 por conta de venda p/entrega futura", &Schedule::I5_09},
};
constexpr ValueLine kNonTaxable[] = {
    {"Adiantamento em até 2007 ref. a produtos entregue em 2008"_cp, &Schedule::I5_10},
    {"RESULTADO NAO-TRIBUTAVEL", &Schedule::I6_10},
};

// Each entry takes a new line: the label at column 0 and the value as money at kValueColumn.
template <size_t N>
void valueLines(Report& r, const Schedule& s, const ValueLine (&lines)[N]) {
  for (const auto& l : lines) {
    r.below(0, l.label);
    r.here(kValueColumn, money(s.*l.value));
  }
}

// Keeps the last two digits, padded with a leading zero, e.g. 7 gives "07" and 123 gives "23".
std::string twoDigitCode(int n) {
  std::string t = std::to_string(n % 100);
  return t.size() < 2 ? "0" + t : t;
}

void properties(Report& r, const Schedule& s) {
  const auto& p = r.printer();
  r.here(0, p.STRING0);
  r.here(0, "DADOS E IDENTIFICACAO DA ATIVIDADE E DO IMOVEL EXPLORADO ");
  r.below(0, p.STRING1);
  r.here(0, r.rule2());
  r.below(0, texts::kPropertyHeading);
  r.here(112, std::string("AREA(ha)    ") + (s.abroad ? "" : "Nro S.R.F"));
  r.below(0, r.rule2());
  // Each property takes two lines, code to NIRF and then the location; once the next line would
  // pass kPageLines, a rule closes the page and header(1) opens the next one with the property
  // headings.
  for (const auto& prop : s.properties) {
    r.below(2, twoDigitCode(prop.I2_07));
    r.here(13, pictured(prop.I2_04, "@ZE 999.99"));
    r.here(30, pictured(prop.I2_05, "9"));
    r.here(42, prop.I2_01);
    r.here(111, pictured(prop.I2_02, "@ZE 999,999.9"));
    if (!s.abroad) r.here(124, transform(Value(prop.I2_03), "@R 9999999.9"));
    r.below(42, prop.I2_06);
    if (r.next() > kPageLines) {
      r.below(0, r.rule2());
      r.header(1);
    }
  }
  r.below(0, p.STRING0);
  r.here(0, r.rule1());
}

void receiptsAbroad(Report& r, const Schedule& s) {
  r.here(0, "RECEITAS E DESPESAS");
  r.below(0, r.printer().STRING1);
  r.here(0, r.rule2());
  r.below(59, texts::kAbroadHeading1);
  r.below(0, "CODIGO");
  r.here(64, texts::kAbroadHeading2);
  r.below(0, texts::kAbroadHeading3);
  r.here(59, texts::kAbroadHeading4);
  r.below(0, r.rule2());
  for (const auto& prop : s.properties) {
    // Only properties marked X are listed; a country code with no name in countries prints with a
    // blank name, and names are cut to 40 characters.
    if (trim(prop.ATV_EXTER) != "X") continue;
    auto country = s.countries.find(std::string(trim(prop.CODPAIS)));
    std::string name = country == s.countries.end() ? "" : country->second.substr(0, 40);
    r.below(2, prop.CODPAIS);
    r.here(8, name);
    r.here(58, money(prop.RECEXT));
    r.here(80, money(prop.DESEXT));
    // The original-currency result is computed here, e.g. RECEXT 1000 and DESEXT 400 print 600.
    r.here(100, money(prop.RECEXT - prop.DESEXT));
    r.here(119, money(prop.RESUS));
    if (r.next() > kPageLines) {
      r.below(0, r.rule2());
      r.header(2);
    }
  }
  r.below(0, r.rule2());
  r.below(0, "TOTAL");
  r.here(119, money(s.I4_01));
  r.below(0, r.rule2());
}

void result(Report& r, const Schedule& s) {
  r.here(0, r.printer().STRING0);
  r.here(0, "APURACAO DO RESULTADO");
  r.below(0, r.rule1());
  r.below(0, "APURACAO DO RESULTADO TRIBUTAVEL");
  // Abroad prints two lines, in US$ and R$; in Brazil it prints three lines, from total receipts
  // to Resultado I. Both then get the four compensation lines.
  if (s.abroad) valueLines(r, s, kResultAbroad);
  else valueLines(r, s, kResultBrazil);
  valueLines(r, s, kResultBoth);
  r.below(0, r.rule1());
  r.blankLine();
}

void nextYear(Report& r, const Schedule& s) {
  r.below(0, "INFORMACOES PARA O EXERCICIO SEGUINTE ");
  valueLines(r, s, kNextYear);
  r.below(0, r.rule1());
  r.below(0, "APURACAO DO RESULTADO NAO-TRIBUTAVEL");
  valueLines(r, s, kNonTaxable);
  r.below(0, r.rule1());
}

}  // namespace

void monthTable(Report& r, const std::array<double, 12>& receipts,
                const std::array<double, 12>& expenses, double totalReceipts,
                double totalExpenses, const std::string& pitch) {
  r.here(0, "RECEITAS E DESPESAS");
  r.below(0, pitch);
  r.here(0, r.rule1());
  r.below(0, texts::kMonthHeading);
  for (size_t m = 0; m < 12; ++m) {
    r.below(1, TRAZ_MES(static_cast<int>(m) + 1));
    r.here(18, money(receipts[m]));
    r.here(64, money(expenses[m]));
  }
  r.below(0, r.rule1());
  r.below(0, "TOTAL");
  r.here(18, money(totalReceipts));
  r.here(64, money(totalExpenses));
  r.below(0, r.rule1());
}

void printPage1(Report& r, const Schedule& s, bool withPage2) {
  if (r.printer().laser) r.laserStart();
  r.header(0);
  properties(r, s);
  // Room needed by the next block: 9 lines for the abroad table or 17 for the month table, then 10
  // for the result and 8 for the next year.
  if (r.next() + (s.abroad ? 9 : 17) > kPageLines) r.ejectAndHeader();
  if (s.abroad) receiptsAbroad(r, s);
  else monthTable(r, s.receipts, s.expenses, s.I4_01, s.I4_02, r.printer().STRING0);
  if (r.next() + 10 > kPageLines) r.ejectAndHeader();
  result(r, s);
  if (r.next() + 8 > kPageLines) r.ejectAndHeader();
  nextYear(r, s);
  if (withPage2) {
    // Page 2 continues on this sheet only while the next line is 50 or less; otherwise a new page
    // with the plain header takes it. page2Body ejects at its end.
    if (r.next() > 50) r.ejectAndHeader();
    page2Body(r, s);
    return;
  }
  r.blankLine();
  r.writer().eject();
}

}  // namespace zel::printing
