// The status command: the taxpayers' states assigned in the register, or
// the list of states edited.
#pragma once

namespace zel::maintenance {

// The box "Alterar situaçäo" / "Cadastrar status" (the item last used is
// highlighted again); the first runs the register's status list, the
// second the status table's list. Esc in the box ends.
void MUDA_STATUS();

}  // namespace zel::maintenance
