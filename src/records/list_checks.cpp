/*
 * Checks one cell's value as it is left: runCheck picks the check by the column's Check and
 * accepts the value, refuses it, or puts a replacement into it. Wrong codes open menus until a
 * valid code comes back. The country and asset-code checks seek the value in reference tables 60
 * and 21, opening them when needed, and otherwise offer a lookup list over that table. AreaKept is
 * built first in each lookup, so the area selected before it is selected again on return.
 */
#include "records/list_checks.h"

#include <string_view>
#include <vector>

#include "data/areas.h"
#include "data/directories.h"
#include "data/lookup_lists.h"
#include "data/rotirur.h"
#include "platform/db/table.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "screen/messages.h"

namespace zel::records {

namespace {

// The text lines of a choice box, each padded to the box's width.
std::string boxText(const std::vector<std::string_view>& lines, size_t width) {
  std::string s;
  // Each line is cut to `width` and padded with blanks, and the lines are joined with no
  // separator, so the box can split the text every `width` characters; e.g. width 20 turns "6 -
  // Outros" into its 10 characters plus 10 blanks.
  for (std::string_view l : lines) {
    std::string line(l.substr(0, width));
    line.resize(width, ' ');
    s += line;
  }
  return s;
}

int exploitationMenu() {
  static const std::vector<std::string_view> kLines = {
      "0 - Agricultura - Cultivo do solo",
      "1 - Pecuária    - Criaçao/Engorda animais"_cp,
      "2 - Ext./exploracao vegetal e animal",
      "3 - Exploracao (api,avi,cuni,pisci)cultura",
      "4 - Cultura de pequenos animais",
      "5 - Captura e venda in natura do pescado",
      "9 - Outras",
      "DIGITE UM DOS NUMEROS ACIMA"};
  const std::string k = MENS(12, boxText(kLines, 42), 10, 10, 8, "0123459");
  // The key chosen is added to 10: '3' gives 13, '9' gives 19, and a box left with no key also
  // gives 19. So, with the keys the box allows, the result is one that VAL_COD accepts for kind 1.
  return 10 + (k.empty() ? 9 : k[0] - '0');
}

int conditionMenu(int cursorRow) {
  static const std::vector<std::string_view> kLines = {
      "1 - P.Unico/Posseiro", "2 - Condomino", "3 - Parceiro", "4 - Arrendatário"_cp,
      "5 - Prop.Comum Casal", "6 - Outros", "DIGITE UM DOS NROS."};
  // With the cell below row 18 the box opens above it (row 20 puts its top at 14), otherwise on
  // the row under the cell; a box left with no key gives 6.
  const int top = cursorRow > 18 ? cursorRow - 6 : cursorRow + 1;
  const std::string k = MENS(12, boxText(kLines, 20), top, 20, 7, "123456");
  return k.empty() ? 6 : k[0] - '0';
}

// Keeps the selected area across a lookup in another table.
class AreaKept {
 public:
  AreaKept() : area_(data::currentArea()) {}
  ~AreaKept() { data::selectArea(area_); }

 private:
  std::string area_;
};

// The reference table of `number`, opened when it is not.
db::Table* referenceTable(int number) {
  const std::string area = std::to_string(number);
  if (!data::areaTable(area)) (void)data::ABERTURA(number);
  return data::areaTable(area);
}

// The list of `field` over the table in `area`, for a code the table lacks.
Value chooseFromList(std::string_view field, std::string_view area) {
  data::LookupState& ls = data::lookupState();
  ls.QUALHLP = std::string(field);
  data::selectArea(area);
  return data::GERAL2();
}

}  // namespace

bool VAL_PART(double share) {
  if (share >= 0 && share <= 100) return true;
  (void)AVISOSN("Confira a participaçäo digitada. Essa näo pode!"_cp, 0);
  return false;
}

int VAL_COD(int value, int kind, int cursorRow) {
  for (;;) {
    if (kind == 1 && ((value >= 10 && value <= 15) || value == 19)) return value;
    // Any kind other than 1 is checked against the condition range 1 to 6; a menu's answer goes
    // round the loop and is checked again.
    if (kind != 1 && value >= 1 && value <= 6) return value;
    value = kind == 1 ? exploitationMenu() : conditionMenu(cursorRow);
  }
}

std::string TES_PAIS(const std::string& code) {
  AreaKept kept;
  db::Table* t = referenceTable(60);
  if (!t) return std::string(3, ' ');
  if (t->seek(code).ok() && t->found()) {
    MENS(0, trim(t->text("NOMPAIS")));
    return code;
  }
  const Value v = chooseFromList("I8_3", "60");
  std::string chosen = v.isText() ? v.text() : std::string();
  // The chosen text is cut or padded to three characters; a list left with a non-text value gives
  // three blanks.
  chosen.resize(3, ' ');
  return chosen;
}

int TES_COD(int code) {
  AreaKept kept;
  db::Table* t = referenceTable(21);
  if (!t) return 0;
  // Code 0 is never looked up: it goes straight to the list of codes.
  if (code != 0 && t->seekValue(Value(code)).ok() && t->found()) {
    MENS(0, trim(t->text("DESCBENS").substr(0, 45)));
    return code;
  }
  return static_cast<int>(chooseFromList("CODIGO", "21").number());
}

std::string entryTypeOf(const std::string& typed, const std::string& current) {
  const std::string t = trim(typed);
  // The typed letter is trimmed first, so " C" is taken as "C"; anything else keeps `current`
  // after the notice.
  if (t == "C" || t == "D") return t;
  (void)AVISOSN("Informe com a letra C se Receita ou D se Despesas", 0);
  return current;
}

int TES_SIT(int code, const CheckContext& ctx) {
  static constexpr std::string_view kSituations[] = {"Alienacao a vista", "Aquisicao a vista",
                                                     "Alienacao a prazo", "Aquisicao a prazo"};
  if (code < 0 || code > 4) {
    (void)AVISOSN(std::vector<std::string>{" Informe os Codigos  ", "0 - Bem inalterado   ",
                                           "1 - Alienacao a vista", "2 - Aquisicao a vista",
                                           "3 - Alienacao a prazo", "4 - Aquisicao a prazo"},
                  0);
    return 0;
  }
  // Code 0, or figures typed rather than booked, skip the offer; otherwise codes 1 and 3 (sales)
  // book a receipt "C", and codes 2 and 4 (purchases) book an expense "D".
  if (code == 0 || ctx.typedTotals) return code;
  const std::string question =
      "Lanca essa " + std::string(kSituations[code - 1]) + " no livro caixa?";
  if (AVISOSN(question) != "S") return code;
  // Sales are receipts, purchases expenses.
  if (ctx.book) ctx.book(code == 1 || code == 3 ? "C" : "D");
  return code;
}

bool runCheck(Check check, Value& value, const CheckContext& ctx) {
  switch (check) {
    case Check::kExploitation:
      value = Value(VAL_COD(static_cast<int>(value.number()), 1));
      return true;
    case Check::kCondition:
      value = Value(VAL_COD(static_cast<int>(value.number()), 3, ctx.cursorRow));
      return true;
    case Check::kShare:
      return VAL_PART(value.number());
    case Check::kCountry:
      value = Value(TES_PAIS(value.text()));
      return true;
    case Check::kAssetCode:
      value = Value(TES_COD(static_cast<int>(value.number())));
      return true;
    case Check::kAssetSituation:
      value = Value(TES_SIT(static_cast<int>(value.number()), ctx));
      return true;
    case Check::kEntryType:
      value = Value(entryTypeOf(value.text(), ctx.entryType));
      return true;
    case Check::kMark: {
      const std::string mark = trim(value.text());
      // Blank, S and N pass after trimming; anything else shows the message and is refused.
      if (mark.empty() || mark == "S" || mark == "N") return true;
      MENS(11, "Digite (S)im ou (N)äo "_cp);
      return false;
    }
    case Check::kDirectoryMark:
    case Check::kDirectoryName: {
      std::string text = value.text();
      // The directory checks may rewrite the text; the rewritten text replaces the value even when
      // TROCA_NAO refuses it.
      const bool ok = data::TROCA_NAO(check == Check::kDirectoryMark ? 1 : 2, text);
      value = Value(text);
      return ok;
    }
    case Check::kDo2009Directory: {
      std::string text = value.text();
      if (trim(text).empty()) {
        MENS(11, "E necessário preencher o nome do diretório"_cp);
        return false;
      }
      const bool ok = data::typedDirectory(text);
      value = Value(text);
      return ok;
    }
    default:
      return true;
  }
}

}  // namespace zel::records
