// Menu command 51: the print run of what the Seleção menu chose, for one,
// several or all taxpayers of the current data directory.
#pragma once

namespace zel::printing {

void SELECIONA();

}  // namespace zel::printing
