/*
 * Reads a taxpayer name under the CPF prompt and seeks it in the register's name order (order 2).
 * When there is no exact match it opens the taxpayer list on the row the seek reached. The CPF and
 * name of the register's row then go to the directory links, and the register returns to CPF
 * order.
 */
#include "data/name_search.h"

#include <string>

#include "data/areas.h"
#include "data/directories.h"
#include "data/lookup_lists.h"
#include "platform/db/table.h"
#include "platform/sys/cp850.h"
#include "platform/ui/form_reader.h"
#include "screen/messages.h"

namespace zel::data {

namespace {
constexpr size_t kNameWidth = 53;
}

bool VER_NOME(int top, int left) {
  db::Table* reg = areaTable("9");
  // Without the register open, nothing is searched and the prompt still accepts the field.
  if (!reg) return true;
  (void)reg->setOrder(2);
  // The prompt's read is ended before this function's own read of the name starts.
  if (FormReader* prompt = FormReader::active()) prompt->endRead();

  Value name{std::string(kNameWidth, ' ')};
  FormReader read;
  read.add(FormField::of(top + 1, left + 18, "NOMECONTR", name, "@!"));
  (void)read.read();  // Esc goes on with what is there (blanks: the first name)

  // The whole name is the key: only a name typed in full matches exactly.
  (void)reg->seek(cp850Upper(name.text()), true);
  if (!reg->found()) {
    // A name past the last one in the register leaves it at end of file; going to the bottom makes
    // the list open on the last row.
    if (reg->eof()) (void)reg->goBottom();
    LookupState& ls = lookupState();
    const bool saved = ls.NAO_HLP;
    // NAO_HLP makes GERAL serve NOMECONTR instead of the form's current field; the caller's flag
    // is restored right after.
    ls.NAO_HLP = true;
    ls.QUALHLP = "NOMECONTR";
    selectArea("9");
    GERAL();
    ls.NAO_HLP = saved;
  }
  // The register can still be at end of file here, for example when it is empty; then no taxpayer
  // is handed on.
  if (!reg->eof()) {
    DirectoryLinks& dl = directoryLinks();
    auto text = [reg](std::string_view f) {
      auto v = reg->get(f);
      return v.ok() ? v->text() : std::string();
    };
    if (dl.setCpf) dl.setCpf(text("CPF"));
    if (dl.setName) dl.setName(text("NOMECONTR"));
  }
  if (const auto& show = lookupLinks().showTaxpayer) show();
  (void)reg->setOrder(1);
  (void)MENS();
  return true;
}

}  // namespace zel::data
