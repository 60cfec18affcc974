// The notes view of the taxpayer lists and the CPF prompt (F7, F11).
#include <memory>

#include "data/areas.h"
#include "data/catalogue.h"
#include "data/data_state.h"
#include "data/lookup_lists.h"
#include "data/rotirur.h"
#include "platform/db/table.h"
#include "platform/sys/cp850.h"
#include "screen/messages.h"

namespace zel::data {

namespace {

constexpr std::string_view kNotesArea = "16";

// Copies the notes of `cpf` (both activities) from the notes table into
// `view`; false after telling what failed.
bool copyNotes(const std::string& cpf, db::Table& view) {
  if (!ABERTURA(6)) return false;
  db::Table* notes = areaTable("6");
  bool ok = true;
  if (notes && notes->seek(cpf).ok()) {
    for (; ok && !notes->eof() && notes->text("CPF") == cpf; ok = notes->skip().ok()) {
      Status s = view.appendBlank();
      for (const auto& f : view.fields()) {
        if (!s.ok()) break;
        if (notes->fieldIndex(f.name) < 0) continue;
        auto v = notes->get(f.name);
        s = v.ok() ? view.put(f.name, *v) : v.status();
      }
      if (!s.ok()) {
        dataState().out().alert(s.toString());
        ok = false;
      }
    }
  }
  closeArea("6");
  return ok;
}

}  // namespace

void MOS_PEND() {
  DataState& st = dataState();
  db::Table* reg = areaTable("9");
  if (!reg || reg->eof()) return;
  // Inside a declaration area 16 holds its notes: they stay untouched.
  if (areaTable(kNotesArea)) return;
  const std::string cpf = reg->text("CPF");
  // A scratch copy of its own: the work copies a declaration is recovered
  // from (F4) stay as the last declaration left them.
  const std::string host =
      st.host(st.LOCTRAB + std::string(kNotesViewFile) + st.NUSU + ".DBF");
  Status s = db::Table::create(st.files(), host, creatableLayout(16)->fields);
  auto view = s.ok() ? db::Table::open(st.files(), host, db::OpenMode::kExclusive)
                     : Result<std::unique_ptr<db::Table>>(s);
  if (!view.ok()) {
    st.out().alert(view.status().toString());
    selectArea("9");
    return;
  }
  if (copyNotes(cpf, **view) && (*view)->goTop().ok()) {
    selectArea(kNotesArea);
    useInCurrentArea(std::move(*view), std::string(kNotesViewFile) + st.NUSU);
    if (const auto& show = lookupLinks().showNotes) {
      show();
    } else {
      AVISOSN(std::string("A consulta das pendências ainda näo está disponível nesta versäo."_cp),
              0);
    }
    closeArea(kNotesArea);
  }
  selectArea("9");
}

}  // namespace zel::data
