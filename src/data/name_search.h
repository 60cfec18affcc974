// The search of a taxpayer by name, run from the taxpayer prompt when its
// CPF is left empty (installed as the helpers' nameSearch).
#pragma once

namespace zel::data {

// VER_NOME: ends the read of the CPF field, reads a name (53 wide, "@!") at
// row top + 1, column left + 18 of the screen ((top, left) being the prompt
// window's corner) and looks it up in the register's name order; without
// an exact match the taxpayer list opens on the nearest row. The taxpayer
// on the register's row then becomes the current one (directoryLinks'
// setCpf and setName, lookupLinks' showTaxpayer) and the register goes back
// to CPF order. True: the prompt accepts the field.
bool VER_NOME(int top, int left);

}  // namespace zel::data
