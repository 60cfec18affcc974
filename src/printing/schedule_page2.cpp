/*
 * Prints page 2 of a schedule: the livestock table, the assets and the debts, each written below
 * the last line used. Long asset and debt descriptions are cut into fixed-width pieces. Each block
 * closes a full page with a rule and header(kind), so the continuing block keeps its headings.
 * page2Body ends with a form feed, whether it is reached from page 1 or from printPage2.
 */
#include <string>

#include "platform/sys/text.h"
#include "printing/schedule_pages.h"
#include "printing/schedule_texts.h"

namespace zel::printing {
namespace {

constexpr const char* kLivestockLabels[kLivestockKinds] = {
    "BOVINOS/BUFALINOS", "SUINOS           ", "CAPRINOS E OVINOS", "ASININOS E MUARES",
    "OUTROS           "};
// Column starts of the five counted values and, last, of the final stock.
constexpr int kLivestockAt[kLivestockColumns + 1] = {28, 47, 66, 85, 104, 123};

constexpr size_t kAssetPiece = 103;
constexpr size_t kDebtPiece = 70;

// A long description in pieces of `width`, one a line; a piece that would
// fall below line 57 starts a new page with the block's heading.
void pieces(Report& r, const std::string& text, size_t width, int column, int continueKind) {
  // The first piece goes on the current line beside the code already written there; each later
  // piece takes a new line. E.g. a 250-character asset description gives pieces of 103, 103 and
  // 44.
  for (size_t from = 0; from < text.size(); from += width) {
    if (from > 0) {
      if (r.next() > 57) {
        r.below(0, r.rule2());
        r.header(continueKind);
      }
      r.below(column, text.substr(from, width));
    } else {
      r.here(column, text.substr(from, width));
    }
  }
}

void livestock(Report& r, const Schedule& s) {
  r.here(0, "MOVIMENTACAO DO REBANHO (quantidade de animais)");
  r.below(0, r.printer().STRING1);
  r.here(0, r.rule2());
  r.below(0, texts::kLivestockHeading);
  r.below(0, r.rule2());
  for (int k = 0; k < kLivestockKinds; ++k) {
    const auto& v = s.livestock[static_cast<size_t>(k)];
    // Final stock is derived, not read: initial plus bought plus born, less consumed and sold,
    // e.g. 100+20+30-5-40 = 105.
    double finalStock = v[0] + v[1] + v[2] - v[3] - v[4];
    r.below(1, kLivestockLabels[k]);
    for (int c = 0; c < kLivestockColumns; ++c)
      r.here(kLivestockAt[c], pictured(v[static_cast<size_t>(c)], "@EZ 999,999.99"));
    r.here(kLivestockAt[kLivestockColumns], pictured(finalStock, "@EZ 999,999.99"));
  }
  r.below(0, r.printer().STRING0);
  r.here(0, r.rule1());
}

void nothingToList(Report& r) {
  r.below(0, r.rule1());
  r.below(0, "Sem informacoes");
  r.below(0, r.rule1());
}

void assets(Report& r, const Schedule& s) {
  if (r.next() > 55) r.ejectAndHeader();
  r.here(0, r.printer().STRING0);
  r.here(1, "BENS DA ATIVIDADE RURAL");
  // An empty list prints only the title and a "Sem informacoes" block between rules.
  if (s.assets.empty()) return nothingToList(r);
  r.here(60, "(Valores em Reais)");
  r.below(0, r.printer().STRING1);
  r.here(0, r.rule2());
  r.below(0, "CODIGO");
  r.here(33, "DISCRIMINACAO");
  r.here(128, "VALOR");
  for (size_t i = 0; i < s.assets.size(); ++i) {
    const auto& a = s.assets[i];
    r.below(1, pictured(a.CODIGO, "@ez 99"));
    pieces(r, std::string(trim(a.I8_1)), kAssetPiece, 7, 3);
    // The value goes on the last line of the description.
    r.here(119, money(a.I8_2));
    // There is no page break after the last asset; the closing rule follows it directly.
    if (i + 1 < s.assets.size() && r.next() > kPageLines) {
      r.below(0, r.rule2());
      r.header(3);
    }
  }
  r.below(0, r.rule2());
}

void debtLines(Report& r, const Schedule& s) {
  for (size_t i = 0; i < s.debts.size(); ++i) {
    const auto& d = s.debts[i];
    std::string text(trim(d.I9_1));
    r.below(0, "");
    // A description of at most 70 characters goes at column 1; a longer one is cut into pieces
    // starting at column 0.
    if (text.size() <= kDebtPiece) r.here(1, text);
    else pieces(r, text, kDebtPiece, 0, 4);
    r.here(83, money(d.I9_2));
    r.here(103, money(d.I9_3));
    r.here(119, money(d.I9_4));
    if (i + 1 < s.debts.size() && r.next() > kPageLines) {
      r.below(0, r.rule2());
      r.header(4);
    }
  }
  r.below(0, r.rule2());
}

void debts(Report& r, const Schedule& s) {
  if (r.next() > 55) r.ejectAndHeader();
  // With too little room left the debts start a page of their own, whose
  // header already carries their title and column headings.
  if (!s.debts.empty() && r.next() + 10 > kPageLines) {
    r.header(4);
    return debtLines(r, s);
  }
  r.here(0, r.printer().STRING0);
  r.here(1, "DIVIDAS VINCULADAS A ATIVIDADE RURAL");
  if (s.debts.empty()) return nothingToList(r);
  r.here(60, "(Valores em Reais)");
  r.below(0, r.printer().STRING1);
  r.here(0, r.rule2());
  r.below(22, "DISCRIMINACAO");
  r.here(78, texts::kDebtColumns);
  debtLines(r, s);
}

}  // namespace

void page2Body(Report& r, const Schedule& s) {
  livestock(r, s);
  assets(r, s);
  debts(r, s);
  r.blankLine();
  r.writer().eject();
}

void printPage2(Report& r, const Schedule& s) {
  if (r.printer().laser) r.laserStart();
  r.header(0);
  page2Body(r, s);
}

}  // namespace zel::printing
