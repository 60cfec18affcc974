// Headings of the printed schedule, shared by its pages and the page header.
#pragma once

namespace zel::printing::texts {

// The same columns as kPropertyHeading, extended with the area title; header(1) appends the NIRF
// title when the taxpayer is not abroad.
inline constexpr const char* kPropertyHeadingFull =
    "CODIGO  PARTICIPACAO(%) COND. EXPLORACAO          NOME E LOCALIZACAO DO IMOVEL                        AREA(ha)  ";
inline constexpr const char* kPropertyHeading =
    "CODIGO  PARTICIPACAO(%) COND. EXPLORACAO          NOME E LOCALIZACAO DO IMOVEL";
// Titles over monthTable, whose month names and amounts start at columns 1, 18 and 64.
inline constexpr const char* kMonthHeading =
    " MES        RECEITA BRUTA MENSAL              DESPESAS DE CUSTEIO/INVESTIMENTO";
inline constexpr const char* kLivestockHeading =
    "     ESPECIE           ESTOQUE INICIAL     COMPRAS NO ANO    NASCIDOS NO ANO   CONSUMO E PERDAS      VENDAS NO ANO      ESTOQUE FINAL";
inline constexpr const char* kDebtColumns =
    "CONTRAIDAS ATE 2007  CONTRAIDAS EM 2008  PAGAS  EM 2008";
// The four abroad headings fill three lines in receiptsAbroad: the first alone at column 59, the
// second beside CODIGO at 64, and the third and fourth together at 0 and 59.
inline constexpr const char* kAbroadHeading1 =
    "RECEITA BRUTA          DESPESAS DE";
inline constexpr const char* kAbroadHeading2 =
    "ANUAL          CUSTEIO/INVESTIM.      RESULTADO I         RESULTADO I";
inline constexpr const char* kAbroadHeading3 =
    "DO PAIS      NOME DO PAIS";
inline constexpr const char* kAbroadHeading4 =
    "MOEDA ORIGINAL        MOEDA ORIGINAL      MOEDA ORIGINAL           US$";

}  // namespace zel::printing::texts
