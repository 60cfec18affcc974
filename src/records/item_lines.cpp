// Deleting rows, and the line numbers and item numbers of the asset and
// debt lists: one line inserted, several lines inserted, items renumbered.
#include <algorithm>
#include <string>
#include <vector>

#include "data/rotirur.h"
#include "platform/console/console.h"
#include "platform/ui/form_reader.h"
#include "platform/sys/cp850.h"
#include "records/editrur.h"
#include "records/cash_book.h"
#include "records/list_editor.h"
#include "records/work_copy_reads.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::records {

namespace {

constexpr int kBoxWindow = 10;

}  // namespace

// The current property's place among the live rows in stored order, as
// the cash book's property numbers count it.
int ListEditor::propertyPosition() {
  const uint32_t here = table_.recno();
  int n = 0;
  for (uint32_t r = 1; r <= here; ++r)
    if (table_.goTo(r).ok() && !table_.deleted()) ++n;
  (void)table_.goTo(here);
  return n;
}

double ListEditor::lineOf() const { return table_.number(mode_.lineField); }

// The records after the current one in list order, taken before anything
// is appended or renumbered (the order they are in moves under the writes).
std::vector<uint32_t> ListEditor::followingRecords() {
  std::vector<uint32_t> recs;
  const uint32_t here = table_.recno();
  for ((void)table_.skip(1); !table_.eof(); (void)table_.skip(1)) recs.push_back(table_.recno());
  (void)table_.goTo(here);
  return recs;
}

void ListEditor::deleteRow() {
  if (onBlankRow()) return;
  if (AVISOSN("Confirma a Exclusäo desse Item? S/N"_cp) != "S") return;
  // Cash-book entries name their property by its place in the list: they
  // are asked about before the place changes.
  const int position = mode_.mode == 1 ? propertyPosition() : 0;
  if (position > 0 && entriesFromProperty(position) > 0 &&
      AVISOSN(std::vector<std::string>{
          std::string("Há lançamentos no livro caixa desse imóvel ou dos seguintes."_cp),
          std::string("Os desse imóvel ficaräo sem imóvel; os dos seguintes acompanham"_cp),
          std::string("seus imóveis. Exclui o imóvel? S/N"_cp)}) != "S")
    return;
  data::selectArea(mode_.area);
  if (!data::REC_LOCK(0.0)) return;
  const bool deleted = table_.markDeleted().ok();
  if (!table_.exclusive()) (void)table_.unlockRecord(table_.recno());
  if (!deleted) {
    data::tellNotStored();
    return;
  }
  if (position > 0) {
    (void)dropPropertyFromCashBook(position);
    sumCashBook();
    data::selectArea(mode_.area);
  }
  (void)table_.skip(1);
  if (table_.eof()) {
    (void)table_.skip(-1);
    // The list is empty now: the blank row to type into.
    if (table_.bof() || table_.eof()) {
      (void)table_.goTop();
      listState().LAPPEND = mode_.allows(kAppend);
    }
  }
  redrawAll();
}

void ListEditor::insertLine() {
  if (onBlankRow()) return;
  if (AVISOSN("Insere uma linha após esse Item?"_cp) != "S") return;
  const double n = lineOf() + 1;
  const std::vector<uint32_t> following = followingRecords();
  if (!addRecord()) return;
  const uint32_t added = table_.recno();
  (void)table_.put(mode_.lineField, Value(n));
  double next = n;
  for (uint32_t r : following) {
    next += 10;
    if (table_.goTo(r).ok()) (void)table_.put(mode_.lineField, Value(next));
  }
  (void)table_.goTo(added);
  redrawAll();
}

void ListEditor::insertLines() {
  if (onBlankRow()) return;
  // The box goes below the row, or above it when it would leave the screen.
  int top = browser_->cellRow() + 1;
  if (top + 2 > 23) top = browser_->cellRow() - 3;
  const int left = 10;
  MENS(13, "Insere    linhas após esse Item."_cp, top, left);
  Value count(0.0);
  {
    FormReader form;
    form.add(FormField::of(top + 1, left + 8, "NLINHAS", count, "@Z 9"));
    (void)form.read();
  }
  FECHAJAN(kBoxWindow);
  const int k = static_cast<int>(count.number());
  if (k <= 0) return;
  const double line = lineOf();
  const std::vector<uint32_t> following = followingRecords();
  // The lines after are moved on only when the new ones would reach them.
  double shift = 0;
  if (!following.empty() && table_.goTo(following.front()).ok()) {
    const double firstAfter = lineOf();
    if (firstAfter <= line + k) shift = line + k + 1 - firstAfter;
  }
  uint32_t first = 0;
  for (int i = 1; i <= k; ++i) {
    if (!addRecord()) break;
    if (first == 0) first = table_.recno();
    (void)table_.put(mode_.lineField, Value(line + i));
  }
  if (shift > 0) {
    for (uint32_t r : following)
      if (table_.goTo(r).ok()) (void)table_.put(mode_.lineField, Value(lineOf() + shift));
  }
  if (first != 0) (void)table_.goTo(first);
  redrawAll();
}

void ListEditor::renumberItems() {
  if (onBlankRow()) return;
  if (AVISOSN("Reorganiza os nros dos Bens após esse Item."_cp) != "S") return;
  const double item = table_.number("ITEM");
  if (item == 0) {
    (void)AVISOSN("Só é possível reorganizar a partir de um Item diferente de 0"_cp, 0);
    return;
  }
  const uint32_t here = table_.recno();
  double k = item + 1;
  for (uint32_t r : followingRecords()) {
    if (!table_.goTo(r).ok() || table_.number("ITEM") == 0) continue;
    (void)table_.put("ITEM", Value(k));
    k += 1;
  }
  (void)table_.goTo(here);
  redrawAll();
}

}  // namespace zel::records
