// The lookup lists as data: which fields each serves, its table, window,
// columns and how Enter hands the choice back.
#include "data/lookup_lists.h"

#include "platform/sys/cp850.h"

namespace zel::data {

namespace {

std::vector<LookupColumn> taxpayerColumns() {
  return {{" Nome do Contribuinte ", "SUBSTR(NOMECONTR,1,40)", "@S40"},
          {" CPF", "CPF", "@R 999.999.999-99"},
          {"Status", "VE_STAT(ESTATUS,3)", "@S13"}};
}

const std::vector<LookupList>& lists() {
  static const std::vector<LookupList> kLists = {
      // The taxpayer prompt: an empty value names the field itself.
      {{"CPF", "NOMECONTR"}, "9", 3, 2, 16, 78, taxpayerColumns(), "", LookupHand::kTaxpayer,
       true, ""},
      {{"CPF1", "CPF2"}, "9", 3, 2, 16, 78, taxpayerColumns(), "CPF", LookupHand::kIntoField,
       true, ""},
      {{"CODIGO"}, "21", 5, 20, 19, 71,
       {{"Cod.", "CODBEM", "@Z 99"}, {"  Tipo  ", "DESCBENS", "@S45"}}, "CODBEM",
       LookupHand::kCode, false, ""},
      {{"ORIGEM", "DESTINO"}, "26", 3, 2, 16, 43,
       {{std::string("Nome dos diretórios"_cp), "DIRETOR", "@S40"}}, "DIRETOR",
       LookupHand::kIntoField, false, ""},
      {{"I8_3"}, "60", 3, 2, 16, 53,
       {{"Cod.", "CODPAIS", "@s3"}, {std::string("Nome do País"_cp), "NOMPAIS", "@S40"}},
       "CODPAIS", LookupHand::kCode, false, "   "},
      {{"ESTATUS"}, "44", 3, 2, 16, 21,
       {{"Cod.", "COD", "@s2"}, {"Estatus", "DESCRICAO", "@S13"}}, "COD",
       LookupHand::kIntoField, false, ""},
  };
  return kLists;
}

}  // namespace

const LookupList* lookupListFor(std::string_view field) {
  for (const LookupList& l : lists())
    for (std::string_view f : l.fields)
      if (f == field) return &l;
  return nullptr;
}

}  // namespace zel::data
