#include "declaration/session_links.h"

#include <string>

#include "declaration/declaration_state.h"
#include "declaration/taxpayer_box.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

// A value cut or padded to the width of its working value.
std::string fitted(std::string v, size_t width) {
  v.resize(width, ' ');
  return v;
}

}  // namespace

SessionLinks::SessionLinks() : directory_(data::directoryLinks()), lookup_(data::lookupLinks()) {
  DeclarationState& d = declarationState();
  shell::ShellState& st = shell::shellState();
  d.CPF = fitted(st.CPF, 11);
  data::DirectoryLinks& dl = data::directoryLinks();
  dl.cpf = [] { return declarationState().CPF; };
  dl.setCpf = [](const std::string& v) { declarationState().CPF = fitted(v, 11); };
  dl.setName = [](const std::string& v) { declarationState().NOMECONTR = fitted(v, 47); };
  dl.setRecovery = [] { shell::shellState().LRECUPERA = true; };
  data::LookupLinks& ll = data::lookupLinks();
  ll.setSoTotal = [](bool v) { declarationState().SO_TOTAL = v; };
  // The box shows what the list or the search chose, not the register's row.
  ll.showTaxpayer = [] { MOSTR_PAG(2); };
}

SessionLinks::~SessionLinks() {
  const DeclarationState& d = declarationState();
  shell::ShellState& st = shell::shellState();
  st.CPF = d.CPF;
  st.NOMECONTR = fitted(d.NOMECONTR, st.NOMECONTR.size());
  data::directoryLinks() = directory_;
  data::lookupLinks() = lookup_;
}

}  // namespace zel::declaration
