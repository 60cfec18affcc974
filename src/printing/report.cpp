#include "printing/report.h"

#include "platform/sys/text.h"
#include "platform/ui/mask.h"
#include "printing/schedule_texts.h"

namespace zel::printing {

Report::Report(PageWriter& writer, PrinterStrings printer, Taxpayer who)
    : w_(writer), printer_(std::move(printer)), who_(std::move(who)) {
  // Helper-model rules are underscores 80 and 135 wide; other rules are dashes 79 and 132 wide.
  rule1_ = printer_.helperModel ? std::string(80, '_') : std::string(79, '-');
  rule2_ = printer_.helperModel ? std::string(135, '_') : std::string(132, '-');
}

void Report::pitchAndRule(const std::string& pitch, const std::string& rule) {
  here(0, pitch);
  here(0, rule);
}

void Report::laserStart() {
  w_.home();
  here(0, "\x1b&l74P");
  here(0, "\x1b(s0P");
}

void Report::header(int kind) {
  // Any non-zero kind first closes the current page with a blank line and a form feed; header(0)
  // only redraws the top of the current page.
  if (kind != 0) {
    blankLine();
    w_.eject();
  }
  w_.home();
  at(0, 0, printer_.STRING0);
  at(0, 0, rule1_);
  at(1, 0, "Nome: " + std::string(trim(who_.NOMECONTR)));
  at(1, 58, "EXERCICIO 2009");
  at(2, 0, "CPF: ");
  at(2, 6, cpfText(who_.CPF));
  at(2, 58, "Ano-Calendario 2008");
  at(3, 0, std::string("ATIVIDADE RURAL - ") + (who_.abroad ? "EXTERIOR" : "BRASIL"));
  at(3, 46, "IMPOSTO DE RENDA - PESSOA FISICA");
  at(4, 0, rule1_);
  switch (kind) {
    case 1:
      at(5, 0, printer_.STRING1);
      at(5, 0, rule2_);
      at(6, 0, std::string(texts::kPropertyHeadingFull) + (who_.abroad ? "" : "Nro S.R.F"));
      at(7, 0, rule2_);
      break;
    case 3:
      at(5, 0, printer_.STRING0);
      at(5, 1, "BENS DA ATIVIDADE RURAL");
      at(5, 60, "(Valores em Reais)");
      at(6, 0, printer_.STRING1);
      at(6, 0, rule2_);
      at(7, 0, "CODIGO");
      at(7, 33, "DISCRIMINACAO");
      at(7, 128, "VALOR");
      break;
    case 4:
      at(5, 0, printer_.STRING0);
      at(5, 0, "DIVIDAS VINCULADAS A ATIVIDADE RURAL");
      at(5, 60, "(Valores em Reais)");
      at(6, 0, printer_.STRING1);
      at(6, 0, rule2_);
      at(7, 22, "DISCRIMINACAO");
      at(7, 78, texts::kDebtColumns);
      break;
    default: break;
  }
}

void Report::ejectAndHeader() {
  blankLine();
  w_.eject();
  header(0);
}

// All formatting goes through transform with a picture mask; money and cpfText only fix which
// mask.
std::string money(double value) { return pictured(value, "@Ez 999,999,999.99"); }

std::string pictured(double value, std::string_view mask) { return transform(Value(value), mask); }

std::string cpfText(const std::string& cpf) { return transform(Value(cpf), "@R 999.999.999-99"); }

}  // namespace zel::printing
