// The columns, frames and keys of every list mode.
#include "records/list_modes.h"

#include "platform/sys/cp850.h"

namespace zel::records {

namespace {

// Money pictures: assets and debts use kMoney; the abroad property values, the cash book and the
// monthly tables use kBigMoney, which has one more integer digit.
constexpr std::string_view kMoney = "@Ez 99,999,999.99";
constexpr std::string_view kBigMoney = "@Ez 999,999,999.99";
// Monthly cells take the wider picture, up to 999,999,999.99.
constexpr std::string_view kMonthMoney = kBigMoney;

// Copies a CP850 text into the std::string that a ListColumn's heading or mask holds.
std::string S(std::string_view cp850) { return std::string(cp850); }

// Six columns are shared. In Brazil a seventh (the federal number) follows; abroad, seven more
// follow, giving 13. Mode 1's ultPos matches these counts, 7 or 13, so Enter wraps only from the
// last column.
std::vector<ListColumn> propertyColumns(bool abroad) {
  std::vector<ListColumn> c = {
      {"Cod", "I2_07", "@z 99", Check::kExploitation},
      {"% Part", "I2_04", "@Z 999.99", Check::kShare},
      {"Cond", "I2_05", "@z 9", Check::kCondition},
      {S("Nome do Imóvel"_cp), "I2_01", "@s54", Check::kNone, 18},
      {S("Local do Imóvel   "_cp), "I2_06", "@S35", Check::kNone, 18},
      {"Area (ha)", "I2_02", "@ez 999,999.9"},
  };
  if (!abroad) {
    c.push_back({"Nro.R.Fed", "I2_03", "@r 9999999.9"});
    return c;
  }
  // The country, receipts and expenses in its currency and the US$ rate can be edited; the three
  // kComputed results that follow are never edited.
  c.push_back({S("País"_cp), "CODPAIS", "@s3", Check::kCountry});
  c.push_back({S("Rec.moeda País"_cp), "RECEXT", S(kBigMoney), Check::kPropertyValue});
  c.push_back({S("Des.moeda País"_cp), "DESEXT", S(kBigMoney), Check::kPropertyValue});
  c.push_back({"Valor US$", "VALUSE", "@EZ 99,999.99", Check::kPropertyValue});
  c.push_back({"Resultado US$", "RESUS", S(kBigMoney), Check::kComputed});
  c.push_back({"Opc.20% em US$", "OPC20US", S(kBigMoney), Check::kComputed});
  c.push_back({"Opc.20% em R$ ", "OPC20RS", S(kBigMoney), Check::kComputed});
  return c;
}

// The asset columns: the fifth is the situation in Brazil, the country abroad.
std::vector<ListColumn> assetColumns(bool abroad) {
  // Six columns; mode 2's ultPos of 5 wraps Enter at the situation or country column, so the
  // cursor never reaches "Linha", the field where the list keeps its line numbers.
  return {
      {"It.", "ITEM", "@EZ 999"},
      {S("Discriminaçäo, Data de Aquisiçäo e Venda   "_cp), "I8_1", "@S71",
       Check::kAssetDescription, 53},
      {"Cd", "CODIGO", "@EZ 99", Check::kAssetCode},
      {"Valor R$  ", "I8_2", S(kMoney)},
      abroad ? ListColumn{"Pais", "I8_3", "@S3", Check::kCountry}
             : ListColumn{"St", "I8_4", "@Z 9", Check::kAssetSituation},
      {"Linha", "I8_0", "@EZ 9999"},
  };
}

// Mode 3's ultPos of 5 wraps at "Pago em 2008"; "Lin" (I9_0) is the mode's line field.
std::vector<ListColumn> debtColumns() {
  return {
      {"It.", "ITEM", "@EZ 99"},
      {"DISCRIMINACAO              ", "I9_1", "@S71", Check::kDebtDescription, 30},
      {S("   Até 2007 "_cp), "I9_2", S(kMoney), Check::kDebtValue},
      {"   Em 2008", "I9_3", S(kMoney), Check::kDebtValue},
      {" Pago em 2008 ", "I9_4", S(kMoney), Check::kDebtValue},
      {"Lin", "I9_0", "@Z 9999", Check::kDebtValue},
  };
}

// Mode 5's ultPos of 4 is the property number, the last column, where kFastEntry lets Enter add
// the next entry.
std::vector<ListColumn> cashBookColumns(std::string_view type) {
  return {
      {"Data", "DT_LC", "@D", Check::kCashBook},
      {cashBookHeading(type), "DESCR", "@S44", Check::kCashBook},
      {"Valor ", "VALOR", S(kBigMoney), Check::kCashBook},
      {S("Nº Imov"_cp), "NROIMO", "@Z 99", Check::kPropertyNumber},
  };
}

// The register's first three columns: CPF, name and status, never edited.
std::vector<ListColumn> registerColumns(std::string_view statusHeading) {
  // The third column shows the status description (showsStatus); modes 19 and 21 freeze these
  // three columns.
  return {
      {" CPF ", "CPF", "@R 999.999.999-99"},
      {" Nome do Contribuinte ", "NOMECONTR", "@S30", Check::kNone, 30},
      {std::string(statusHeading), "ESTATUS", "@s13", Check::kNone, 0, true},
  };
}

// The mark column's heading names what the marks are for.
std::string markHeading(int command) {
  // Commands 15 and 22 have their own headings; any other command, including the 0 of a default
  // ModeContext, gets "Selec".
  switch (command) {
    case 15: return "Elim.";
    case 22: return "Trans";
    default: return "Selec";
  }
}

std::vector<ListColumn> printerColumns() {
  return {
      {"Ativa", "CONFIM", "@!"},
      {"Nome Impressora", "NOMEIMP", "@S15"},
      {"  Reduzido  ", "SEQ1", "@S12", Check::kNone, 12},
      {"   Normal   ", "SEQ0", "@S12", Check::kNone, 12},
      {S("Avanço Prop."_cp), "SEQ2", "@S12", Check::kNone, 12},
      {"Expandido", "SEQ3", "@S12", Check::kNone, 12},
  };
}

// The keys of the declaration screens' lists (modes 1, 2, 3, 5 and 8) and of the catalogues (16
// and 17).
constexpr unsigned kDeclarationList = kDelete | kAppend | kDeclarationRow | kScreenKeys;
constexpr unsigned kCatalogueList = kDelete | kAppend | kCatalogue | kKeepsPlace;

}  // namespace

// A linear scan where the first match wins: in mode 21, ESTATUS is both column 3 and column 4, so
// the result is 3.
int ListMode::columnOf(std::string_view field) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].field == field) return static_cast<int>(i) + 1;
  return 0;
}

// Only "C" gets the receipts heading; "D" or any other text gets the expenses heading.
std::string cashBookHeading(std::string_view entryType) {
  return std::string(entryType == "C" ? "Descriçäo do Rendimento"_cp
                                      : "Descriçäo da Despesa ou Custeio"_cp);
}

ListMode listMode(int mode, const ModeContext& ctx) {
  ListMode m;
  m.mode = mode;
  // Set before the switch so each case can pass it on. The braced list builds a temporary first,
  // so m.headSep is read before m is overwritten; every case has to restate mode and headSep
  // because the whole struct is replaced.
  m.headSep = std::string("┬─"_cp);
  // Initializer order: mode, area, top, left, bottom, right, window, footer, ultPos, keys,
  // lineField, headSep, columns, then frozen, order and message when given.
  switch (mode) {
    case 1:
      m = {1, "12", 8, 0, ctx.abroad ? 20 : 23, 78, 0, 0, ctx.abroad ? 13 : 7, kDeclarationList,
           "", m.headSep, propertyColumns(ctx.abroad)};
      break;
    case 2:
      m = {2, "13", 2, 1, 22, 79, 0, 5, 5,
           kDeclarationList | kInsertLines | kLineNumbers | kToCatalogue,
           "I8_0", m.headSep, assetColumns(ctx.abroad)};
      break;
    case 3:
      // Debts use their own head separator in place of the shared one.
      m = {3, "14", 3, 0, 18, 78, 0, 6, 5,
           kDeclarationList | kInsertLines | kLineNumbers | kToCatalogue,
           "I9_0", std::string("┼─"_cp), debtColumns()};
      break;
    case 4:
      // No area: monthly tables browse the working-value arrays, not a table.
      m = {4, "", 3, 31, 18, 61, 0, 2, 2, kMonthArray | kScreenKeys | kNoConverter, "", m.headSep,
           {{"Valor Receitas", "", S(kMonthMoney)}, {"Valor Despesas", "", S(kMonthMoney)}}};
      break;
    case 5:
      m = {5, "15", 5, 1, 18, 79, 2, 14, 4,
           kDeclarationList | kFastEntry | kTypeOfEntry | kToCatalogue, "",
           m.headSep, cashBookColumns(ctx.entryType)};
      break;
    case 7:
      // Column 1 holds the month labels; the monthly table freezes it.
      m = {7, "", 5, 10, 21, 48, 0, 0, 2, kMonthArray | kNoConverter, "", m.headSep,
           {{S(" Mês "_cp), "", "@s10"},
            {"Valor REAL", "", S(kMonthMoney)},
            {"Valor em US$ ", "", S(kMonthMoney)}}};
      break;
    case 8:
      m = {8, "16", 5, 9, 20, 70, 0, 11, 1, kDeclarationList, "", m.headSep,
           {{S("Notas e observaçoes"_cp), "OBSERV", "@s60"}}};
      break;
    case 14:
      m = {14, "26", 11, 18, 21, 65, 0, 0, 3, kDelete | kAppend | kInsertBlank | kNoConverter, "", m.headSep,
           {{"SEL.", "SELEC", "@!", Check::kDirectoryMark},
            {S("Drive e diretório"_cp), "DIRETOR", "@!", Check::kDirectoryName}}};
      break;
    case 15:
      m = {15, "36", 12, 18, 22, 59, 0, 0, 1, kDelete | kAppend | kInsertBlank | kNoConverter, "", m.headSep,
           {{S("Drive e diretório do DO2009 "_cp), "DIRETOR", "@!", Check::kDo2009Directory}}};
      break;
    case 13:
      m = {13, "44", 7, 56, 20, 76, 3, 0, 2, kDelete | kAppend | kKeepsPlace, "", m.headSep,
           {{"Cod", "COD", "@z 99"}, {S("Descriçäo"_cp), "DESCRICAO", "@s13"}}};
      break;
    case 16:
      m = {16, "22", 3, 6, 14, 67, 2, 12, 2, kCatalogueList, "", m.headSep,
           {{S("Descriçäo"_cp), "DESCRICAO", "@S55", Check::kNone, 55},
            {"Cod.", "CODIGO", "@Z 999", Check::kAssetCode}}};
      break;
    case 17:
      m = {17, "23", 3, 4, 14, 56, 3, 13, 2, kCatalogueList | kTypeOfEntry, "", m.headSep,
           {{cashBookHeading(ctx.entryType), "DESCR", "@S44"},
            {"Tipo", "TIPOCR", "@!", Check::kEntryType}}};
      break;
    case 19: {
      // Frozen 3 leaves only the mark column to the cursor; ultPos 4 wraps there.
      auto c = registerColumns("Status");
      c.push_back({markHeading(ctx.command), "IMPRE", "@!", Check::kMark});
      m = {19, "9", 6, 14, 19, 78, 3, 10, 4, kMarkAll | kRegisterKeys | kNoConverter, "", m.headSep, c, 3};
      break;
    }
    case 21: {
      auto c = registerColumns(S("Descriçäo"_cp));
      c.push_back({"Stat.", "ESTATUS", "@z 99"});
      // Order 3 sorts the register by status while the list runs.
      m = {21, "9", 12, 7, 22, 75, 3, 0, 4, kRegisterKeys | kNoConverter, "", m.headSep, c, 3, 3};
      break;
    }
    case 33:
      // No frozen columns and no order change; only the message line is set.
      m = {33, "41", 13, 2, 21, 76, 2, 0, 6, kAppend, "", m.headSep, printerColumns(), 0, 0,
           "Selecione a impressora com [S] - Verique a sequencia no manual de sua impressora"};
      break;
    default:
      // Mode 0 with no columns, which modeTable answers with no table; the headSep set earlier is
      // dropped.
      m = ListMode{};
      break;
  }
  return m;
}

}  // namespace zel::records
