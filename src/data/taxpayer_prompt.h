// The taxpayer prompt: the CPF a command works on, typed into a box the
// caller has drawn, with the register of the current data directory open in
// area "9". The CPF and the name go through directoryLinks(); what is done
// with the taxpayer chosen is the caller's.
#pragma once

#include <functional>
#include <string>

namespace zel::data {

struct TaxpayerPrompt {
  int row = 0, col = 0;          // the CPF field, on the screen
  int boxTop = 0, boxLeft = 0;   // the box's corner; the name search reads below it
  std::string mask = "@R 999.999.999-99";
  std::function<void()> show;        // shows the taxpayer in CPF and NOMECONTR
  std::function<bool()> recovering;  // a taxpayer is being recovered: the name stays
};

enum class PromptOutcome {
  kLeft,           // Esc
  kInRegister,     // the register's current row is the taxpayer
  kNotInRegister,  // the CPF is in no row of this register
};

// GET_CODIGO: reads the CPF (an empty one opens the search by name; PgDn and
// PgUp step through the register in CPF order) until it is left, then
// looks it up in the register's CPF order, the register's order being put
// back afterwards. Found: CPF and NOMECONTR are taken from the row (unless
// recovering) and shown.
PromptOutcome GET_CODIGO(const TaxpayerPrompt& p);

// The register's CPF order.
inline constexpr int kCpfOrder = 1;

// Seeks `cpf` in the register's CPF order and puts the order back; true when
// found (the row stays current).
bool findInRegister(const std::string& cpf);

}  // namespace zel::data
