/*
 * Opens the DO2009 program's tables shared in area "8" and searches its directories for a
 * taxpayer. openTable first empties area "8", checks both files with tablePresent, then opens the
 * table file inside a wait that offers Esc, attaches the index and sets order 1; the table goes
 * into area "8" only when every step worked. findTaxpayer walks table 36 and calls openTable for
 * IMP0909 of each directory, seeking the CPF and emptying area "8" after each miss. Afterwards
 * table 36 is closed, or put back on its earlier row.
 */
#include "declaration/do2009_tables.h"

#include <memory>

#include "data/areas.h"
#include "data/catalogue.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "data/wait_offering_esc.h"
#include "helpers/paths.h"
#include "platform/db/table.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "platform/ui/mask.h"

namespace zel::declaration::do2009 {

namespace {

std::string fileOf(const std::string& dir, std::string_view table, std::string_view ext) {
  return dir + std::string(table) + std::string(ext);
}

bool exists(const std::string& dosPath) {
  data::DataState& st = data::dataState();
  return st.files().exists(st.host(dosPath));
}

void tellMissing(const std::string& dosPath) {
  data::dataState().out().notice(std::string("Arquivo ") + dosPath +
                                 std::string(" näo localizado!"_cp));
}

// The list of DO2009 directories in area 36; opened here (and `opened` set)
// when the reference set did not open it.
db::Table* directoryList(bool* opened) {
  *opened = false;
  if (db::Table* t = data::areaTable("36")) return t;
  data::DataState& st = data::dataState();
  const std::string here = data::currentArea();
  // Opening changes the selected area, so the caller's area is selected again on both the failing
  // and the succeeding path.
  if (!data::ABREARQ("36", false, st.ARQDEF + data::findTable(36)->fileName(st.NUSU))) {
    data::selectArea(here);
    return nullptr;
  }
  data::selectArea(here);
  *opened = true;
  return data::areaTable("36");
}

}  // namespace

std::string busyText() { return "Aguardando outro Terminal carregar/salvar dados no VU"; }

bool tablePresent(const std::string& dir, std::string_view table) {
  for (const std::string& f : {fileOf(dir, table, ".DBF"), fileOf(dir, table, ".NTX")}) {
    if (!exists(f)) {
      tellMissing(f);
      return false;
    }
  }
  return true;
}

Opened openTable(const std::string& dir, std::string_view table) {
  data::DataState& st = data::dataState();
  // Area "8" is emptied before any check, so every answer except kOpen leaves it empty.
  data::selectArea(kArea);
  data::closeArea(kArea);
  const std::string dbf = fileOf(dir, table, ".DBF");
  const std::string ntx = fileOf(dir, table, ".NTX");
  if (!tablePresent(dir, table)) return Opened::kMissing;
  std::unique_ptr<db::Table> t;
  Status s = data::waits::untilDoneOrEsc(
      [&] {
        auto r = db::Table::open(st.files(), st.host(dbf), db::OpenMode::kShared);
        if (!r.ok()) return r.status();
        t = std::move(*r);
        return Status::OK();
      },
      busyText());
  // A locked status here means the wait ended because the user pressed Esc.
  if (s.isLocked()) return Opened::kGaveUp;
  // Each later step runs only if the one before it worked, so `s` carries the first failure.
  if (s.ok()) s = t->attachIndex(st.host(ntx));
  if (s.ok()) s = t->setOrder(1);
  if (!s.ok()) {
    // A file removed meanwhile is missing like one that never was.
    if (s.isNotFound()) {
      // `t` is set only once the table file has opened, so a not-found status after that must come
      // from the index file.
      tellMissing(t ? ntx : dbf);
      return Opened::kMissing;
    }
    st.out().alert(dbf + ": " + s.toString());
    return Opened::kFailed;
  }
  data::useInCurrentArea(std::move(t), std::string(table));
  return Opened::kOpen;
}

std::string notFoundText(const std::string& cpf) {
  return std::string("Atençäo! O contribuinte "_cp) + transform(Value(cpf), "@R 999.999.999-99") +
         std::string(" näo foi localizado nos diretórios.  "_cp) +
         "Alguns dados do ZEL necessitam ser transferidos para o DO2009. Selecione" +
         std::string("a opçäo 'diretórios do DO2009' acima e informe os diretórios do DO2009  "_cp);
}

Search findTaxpayer(const std::string& cpf) {
  Search out;
  bool opened = false;
  db::Table* list = directoryList(&opened);
  if (list) {
    // The row is kept so that a list the caller already had open is left where it was.
    const uint32_t keep = list->recno();
    for (Status s = list->goTop(); s.ok() && !list->eof(); s = list->skip()) {
      const std::string dir = BAR_DIR(trim(list->text("DIRETOR")));
      if (!VERDIR(dir)) continue;
      // Set before trying, so when nothing is found `dir` holds the last directory that passed
      // VERDIR.
      out.dir = dir;
      const Opened o = openTable(dir, kContributors);
      if (o == Opened::kGaveUp) {
        out.outcome = Search::kGaveUp;
        break;
      }
      // A missing or unreadable table has already been told; the search goes on to the next
      // directory.
      if (o != Opened::kOpen) continue;
      db::Table* t = data::areaTable(kArea);
      if (t->seek(cpf).ok() && t->found()) {
        out.outcome = Search::kFound;
        break;
      }
      // Area "8" is emptied after each miss, so nothing stays open there when the search fails.
      data::closeArea(kArea);
    }
    if (opened) {
      data::closeArea("36");
    } else {
      (void)list->goTo(keep);
    }
  }
  if (out.outcome == Search::kFound) {
    data::selectArea(kArea);
  } else if (out.outcome == Search::kNotFound) {
    data::dataState().out().alert(notFoundText(cpf));
    data::dataState().out().clearMessage();
  }
  return out;
}

}  // namespace zel::declaration::do2009
