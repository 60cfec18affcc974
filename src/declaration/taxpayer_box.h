// Filling the taxpayer box (MTELA3) while a taxpayer is chosen.
#pragma once

namespace zel::declaration {

// Writes the CPF, the name, the current data directory and the DO2009
// directory into the box. With mode 1, unless the last declaration is being
// recovered, CPF and NOMECONTR are first taken from the register's current
// row.
void MOSTR_PAG(int mode);

}  // namespace zel::declaration
