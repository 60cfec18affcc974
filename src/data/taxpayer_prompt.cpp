/*
 * Reads the taxpayer's CPF into a one-field form and resolves it against the register table in
 * area "9". The CPF is not kept in the form: the field's get, set and valid all go through
 * directoryLinks(). Because of that, a PgDn or PgUp step, which writes the row's CPF and name
 * through the same links, is what the next read shows. GET_CODIGO repeats the read until it ends
 * or Esc is pressed, keeps the name search installed for the whole call, and then uses
 * findInRegister to place the register on the CPF.
 */
#include "data/taxpayer_prompt.h"

#include <utility>

#include "data/areas.h"
#include "data/directories.h"
#include "data/name_search.h"
#include "helpers/cpf.h"
#include "helpers/hooks.h"
#include "platform/console/keys.h"
#include "platform/db/table.h"
#include "platform/ui/form_reader.h"

namespace zel::data {

namespace {

constexpr const char* kRegisterArea = "9";

std::string linkedCpf() {
  const auto& get = directoryLinks().cpf;
  // With no CPF getter linked this yields an empty string, and that string is what gets validated
  // and sought.
  return get ? get() : std::string();
}

// The register's row becomes the taxpayer of the prompt.
void takeRow(db::Table& reg) {
  DirectoryLinks& dl = directoryLinks();
  if (dl.setCpf) dl.setCpf(reg.text("CPF"));
  if (dl.setName) dl.setName(reg.text("NOMECONTR"));
}

// PgDn (+1) and PgUp (-1): the next or previous taxpayer in CPF order; at
// either end the register stays where it was.
void step(int direction) {
  db::Table* reg = areaTable(kRegisterArea);
  if (!reg) return;
  // The caller's index order is saved and put back at the end, so stepping only moves the row,
  // never the browsing order.
  const int order = reg->order();
  (void)reg->setOrder(kCpfOrder);
  // At eof there is no row to step from or return to, so the step starts from the top.
  if (reg->eof()) (void)reg->goTop();
  const uint32_t before = reg->recno();
  // A skip counts only if it succeeds and lands inside the table. For example, PgUp on the first
  // row reaches bof, and goTo(before) puts the register back on that row.
  const bool moved = reg->skip(direction).ok() && !reg->eof() && !reg->bof();
  if (moved) {
    takeRow(*reg);
  } else if (before > 0) {
    (void)reg->goTo(before);
  }
  (void)reg->setOrder(order);
}

// While the prompt is read, an empty CPF searches by name below the box.
class NameSearchScope {
 public:
  NameSearchScope(int top, int left) : saved_(helperState().nameSearch) {
    // The previous hook is saved and restored, so a nested scope gives the outer search back. The
    // box corner is captured by value.
    helperState().nameSearch = [top, left] { return VER_NOME(top, left); };
  }
  ~NameSearchScope() { helperState().nameSearch = std::move(saved_); }
  // A copy would restore the saved hook twice.
  NameSearchScope(const NameSearchScope&) = delete;
  NameSearchScope& operator=(const NameSearchScope&) = delete;

 private:
  std::function<bool()> saved_;
};

}  // namespace

bool findInRegister(const std::string& cpf) {
  db::Table* reg = areaTable(kRegisterArea);
  if (!reg) return false;
  const int order = reg->order();
  (void)reg->setOrder(kCpfOrder);
  // found() decides the hit, not ok() alone. On a hit the row stays current, which GET_CODIGO
  // relies on when it takes the row.
  const bool found = reg->seek(cpf).ok() && reg->found();
  (void)reg->setOrder(order);
  return found;
}

PromptOutcome GET_CODIGO(const TaxpayerPrompt& p) {
  NameSearchScope search(p.boxTop, p.boxLeft);
  for (;;) {
    // Shown before each read, so a row just reached with PgDn or PgUp appears.
    if (p.show) p.show();
    FormReader read;
    FormField f;
    f.row = p.row;
    f.col = p.col;
    f.name = "CPF";
    f.mask = p.mask;
    f.get = [] { return Value(linkedCpf()); };
    f.set = [](const Value& v) {
      if (const auto& set = directoryLinks().setCpf) set(v.text());
    };
    f.valid = [] { return VAL_CPF(linkedCpf(), true, 0, 0, 1); };
    read.add(std::move(f));
    read.options().routine = "GET_CODIGO";
    const ReadResult r = read.read();
    if (!r.ended && r.lastKey == key::kEsc) return PromptOutcome::kLeft;
    if (!r.ended && (r.lastKey == key::kPgDn || r.lastKey == key::kPgUp)) {
      step(r.lastKey == key::kPgDn ? 1 : -1);
      continue;
    }
    break;
  }
  // When recovering, the row is still sought, but the CPF and name already linked are kept.
  const bool recovering = p.recovering && p.recovering();
  if (!findInRegister(linkedCpf())) return PromptOutcome::kNotInRegister;
  // areaTable is not null here, since findInRegister returned true only after finding the table.
  if (!recovering) takeRow(*areaTable(kRegisterArea));
  if (p.show) p.show();
  return PromptOutcome::kInRegister;
}

}  // namespace zel::data
