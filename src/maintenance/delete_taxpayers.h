// The delete command: the taxpayers marked in the register's selection
// list go, with every row they own in the declaration tables.
#pragma once

#include <set>
#include <string>

#include "platform/sys/status.h"

namespace zel::maintenance {

// Clears the register's marks, shows the marking list, asks for
// confirmation and deletes exactly the CPFs marked when the user
// confirmed (other terminals share the marks). Every table it changes
// (1 to 6 and the register) is held exclusive before the first change;
// when one cannot be had within a few seconds (or the user gives up with
// Esc) the open alert is shown and nothing changes. The register is open
// shared again at the end, whatever happened.
void EXCLUIR();

// The deletion itself, over the data directory `dir` (a prefix ending in
// "\"): OK, or the failure of the first table that could not be had
// (`missing` names it) or written; nothing changes unless all were had.
Status deleteTaxpayers(const std::string& dir, const std::set<std::string>& cpfs,
                       std::string* missing);

}  // namespace zel::maintenance
