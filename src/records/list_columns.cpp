/*
 * Builds the table of list modes and their column layouts once and serves it. columnsOf walks the
 * table in the order build() pushed the entries and returns the first entry of the mode whose
 * activity matches. That order matters: modes 1 and 2 push the Brazil layout before the abroad
 * one, so a request with kAny gets the Brazil columns.
 */
#include "records/list_columns.h"

#include "platform/sys/cp850.h"

namespace zel::records {

namespace {

constexpr std::string_view kMoney = "@Ez 999,999,999.99";
constexpr std::string_view kDebtMoney = "@Ez 99,999,999.99";

std::vector<ListColumn> properties(bool abroad) {
  std::vector<ListColumn> c = {
      {"Cod", "I2_07", "@z 99"},
      {"% Part", "I2_04", "@Z 999.99"},
      {"Cond", "I2_05", "@z 9"},
      {"Nome do Imóvel"_cp, "I2_01", "@s54", 18},
      {"Local do Imóvel   "_cp, "I2_06", "@S35", 18},
      {"Area (ha)", "I2_02", "@ez 999,999.9"},
  };
  // The six shared columns come first; in Brazil one more column ends the row (seven in all),
  // while abroad seven more follow (thirteen in all).
  if (!abroad) {
    c.push_back({"Nro.R.Fed", "I2_03", "@r 9999999.9"});
    return c;
  }
  c.push_back({"País"_cp, "CODPAIS", "@s3"});
  c.push_back({"Rec.moeda País"_cp, "RECEXT", kMoney});
  c.push_back({"Des.moeda País"_cp, "DESEXT", kMoney});
  c.push_back({"Valor US$", "VALUSE", "@EZ 99,999.99"});
  c.push_back({"Resultado US$", "RESUS", kMoney});
  c.push_back({"Opc.20% em US$", "OPC20US", kMoney});
  c.push_back({"Opc.20% em R$ ", "OPC20RS", kMoney});
  return c;
}

std::vector<ListColumn> assets(bool abroad) {
  std::vector<ListColumn> c = {
      {"It.", "ITEM", "@EZ 999"},
      {"Discriminaçäo, Data de Aquisiçäo e Venda   "_cp, "I8_1", "@S71", 53},
      {"Cd", "CODIGO", "@EZ 99"},
      {"Valor R$  ", "I8_2", "@Ez 99,999,999.99"},
  };
  // Abroad and Brazil differ only in the fifth column, the country or the situation; both layouts
  // have six columns and end with the line number I8_0.
  if (abroad)
    c.push_back({"Pais", "I8_3", "@S3"});
  else
    c.push_back({"St", "I8_4", "@Z 9"});
  c.push_back({"Linha", "I8_0", "@EZ 9999"});
  return c;
}

// Modes 19 and 21 share these three columns and differ in the ESTATUS heading and in the column
// each adds after it.
std::vector<ListColumn> registerColumns(std::string_view statusHeading) {
  return {
      {" CPF ", "CPF", "@R 999.999.999-99"},
      {" Nome do Contribuinte ", "NOMECONTR", "@S30", 30},
      {statusHeading, "ESTATUS", "@s13"},
  };
}

std::vector<ListMode> build() {
  std::vector<ListMode> v;
  v.push_back({1, Activity::kBrazil, properties(false)});
  v.push_back({1, Activity::kAbroad, properties(true)});
  v.push_back({2, Activity::kBrazil, assets(false)});
  v.push_back({2, Activity::kAbroad, assets(true)});
  v.push_back({3, Activity::kAny,
               {{"It.", "ITEM", "@EZ 99"},
                {"DISCRIMINACAO              ", "I9_1", "@S71", 30},
                {"   Até 2007 "_cp, "I9_2", kDebtMoney},
                {"   Em 2008", "I9_3", kDebtMoney},
                {" Pago em 2008 ", "I9_4", kDebtMoney},
                {"Lin", "I9_0", "@Z 9999"}}});
  v.push_back({5, Activity::kAny,
               {{"Data", "DT_LC", "@D"},
                {"Descriçäo do Rendimento"_cp, "DESCR", "@S44"},
                {"Valor ", "VALOR", kMoney},
                {"Nº Imov"_cp, "NROIMO", "@Z 99"}}});
  v.push_back({8, Activity::kAny, {{"Notas e observaçoes"_cp, "OBSERV", "@s60"}}});
  v.push_back({13, Activity::kAny,
               {{"Cod", "COD", "@z 99"}, {"Descriçäo"_cp, "DESCRICAO", "@s13"}}});
  v.push_back({14, Activity::kAny,
               {{"SEL.", "SELEC", "@!"}, {"Drive e diretório"_cp, "DIRETOR", "@!"}}});
  v.push_back({15, Activity::kAny, {{"Drive e diretório do DO2009 "_cp, "DIRETOR", "@!"}}});
  v.push_back({16, Activity::kAny,
               {{"Descriçäo"_cp, "DESCRICAO", "@S55", 55}, {"Cod.", "CODIGO", "@Z 999"}}});
  v.push_back({17, Activity::kAny,
               {{"Descriçäo do Rendimento"_cp, "DESCR", "@S44"}, {"Tipo", "TIPOCR", "@!"}}});
  auto marks = registerColumns("Status");
  marks.push_back({"Elim.", "IMPRE", "@!"});
  v.push_back({19, Activity::kAny, marks});
  auto statuses = registerColumns("Descriçäo"_cp);
  // Mode 21 shows ESTATUS twice: once as text through @s13 and once through the numeric picture @z
  // 99.
  statuses.push_back({"Stat.", "ESTATUS", "@z 99"});
  v.push_back({21, Activity::kAny, statuses});
  v.push_back({33, Activity::kAny,
               {{"Ativa", "CONFIM", "@!"},
                {"Nome Impressora", "NOMEIMP", "@S15"},
                {"  Reduzido  ", "SEQ1", "@S12", 12},
                {"   Normal   ", "SEQ0", "@S12", 12},
                {"Avanço Prop."_cp, "SEQ2", "@S12", 12},
                {"Expandido", "SEQ3", "@S12", 12}}});
  return v;
}

}  // namespace

const std::vector<ListMode>& listModes() {
  // A function-local static: built on the first call and kept for the program's life, so the
  // returned reference stays valid.
  static const std::vector<ListMode> kModes = build();
  return kModes;
}

std::vector<ListColumn> columnsOf(int mode, Activity activity) {
  for (const ListMode& m : listModes()) {
    if (m.mode != mode) continue;
    // An entry for kAny fits any activity, and a kAny request fits the first entry of the mode:
    // columnsOf(2) gives the St column, while columnsOf(2, Activity::kAbroad) skips to the Pais
    // column.
    if (m.activity == Activity::kAny || activity == Activity::kAny || m.activity == activity)
      return m.columns;
  }
  // A mode not in the table, 4 for instance, gets no columns.
  return {};
}

}  // namespace zel::records
