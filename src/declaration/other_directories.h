// A taxpayer missing from the current data directory's register, looked for
// in the other data directories of the terminal's list.
#pragma once

#include <string>

namespace zel::declaration {

// BUSCA_OUTRO: `value` is a CPF (order 1) or an upper-case name (order 2),
// sought in the register of each other directory of the list (area "26")
// that has one. Found: that directory becomes the current data directory
// (its register open in area "9", in CPF order, on the taxpayer) and, with
// `load`, NOMECONTR and `value` take the row's name and CPF (or name).
// Not found: the register of the directory current before is opened again,
// in CPF order, and with `load` NOMECONTR is blanked.
bool BUSCA_OUTRO(std::string& value, int order, bool load);

}  // namespace zel::declaration
