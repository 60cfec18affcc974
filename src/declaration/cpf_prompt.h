// Choosing the taxpayer of the next declaration: the taxpayer box, the CPF
// prompt with its keys, the search in the other data directories, the
// question for a CPF found nowhere, and the load.
#pragma once

namespace zel::declaration {

enum class Choice {
  kLoaded,  // a declaration is open
  kEnded,   // Esc, or a CPF found nowhere that the user would not register
};

// Runs until a declaration is loaded or the command is to end. A load the
// user gave up, or one that failed, brings the prompt back. The prompt
// proposes the register's current row, or, `afterClose`, the taxpayer just
// closed.
Choice chooseTaxpayer(bool afterClose);

}  // namespace zel::declaration
