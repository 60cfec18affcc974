// Saving the open declaration: the working values into the summary work
// copy, the work copies in place of the stored rows and the register row
// (save_transaction.h), then the hand-over to DO2009.
#include <string>

#include "data/areas.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "declaration/activity.h"
#include "declaration/declaration_store.h"
#include "declaration/handover.h"
#include "declaration/progress_bar.h"
#include "declaration/recompute_moments.h"
#include "declaration/save_transaction.h"
#include "declaration/work_copies.h"
#include "declaration/working_time.h"
#include "declaration/working_values.h"
#include "helpers/text_helpers.h"
#include "platform/console/console.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

constexpr int kTempSalNever = 98;  // TEMP_SAL from here on: no timed save, Alt W does nothing

// DIRDOVU as its 40-wide register field keeps it.
std::string asStored(const std::string& dir) { return rtrim(dir.substr(0, 40)); }

StoreOutcome notSaved(StoreOutcome outcome, const std::string& why) {
  data::DataUi& out = data::dataState().out();
  endSaveProgress();
  if (outcome == StoreOutcome::kGaveUp) {
    out.alert(std::string("A declaraçäo NÄO foi salva: a espera foi interrompida. As alteraçöes "
                          "continuam abertas; se sair sem salvar, F4 as recupera."_cp));
  } else {
    out.alert(std::string("A declaraçäo NÄO foi salva: "_cp) + why);
  }
  return outcome;
}

// The summary work copy's row of this declaration (appended when there is
// none) set from the working values.
Status writeSummaryCopy(const DeclarationState& d, const std::string& atv) {
  db::Table* t = data::areaTable(workCopyArea(1));
  if (!t) return Status::InvalidArgument(workCopyFile(1) + " is not open");
  uint32_t row = 0;
  const uint32_t count = t->recordCount();
  for (uint32_t r = 1; r <= count && row == 0; ++r)
    if (t->goTo(r).ok() && !t->deleted() && t->text("CPF") == rtrim(d.CPF) &&
        t->raw(t->fieldIndex("ATV_EXTER")) == atv)
      row = r;
  ZEL_RETURN_IF_ERROR(row ? t->goTo(row) : t->appendBlank());
  for (const auto& [name, value] : summaryValues(d, atv))
    if (t->fieldIndex(name) >= 0) ZEL_RETURN_IF_ERROR(t->put(name, value));
  return t->flush();
}

SaveRequest requestFor(DeclarationState& d, const std::string& atv, bool abroad,
                       const std::vector<int>& digits) {
  SaveRequest rq;
  rq.dir = data::dataState().LOCARQ;
  rq.CPF = d.CPF;
  rq.ATV = atv;
  for (int digit : digits) rq.tables.push_back(workCopyRows(digit));
  rq.ownedFields = ownedRegisterValues(d, abroad);
  rq.newRow = newRegisterRow(d);
  rq.reread = [&d, abroad](const db::Table& reg) { loadOtherActivity(reg, d, abroad); };
  return rq;
}

}  // namespace

StoreOutcome SALVATUDO(bool final) {
  DeclarationState& d = declarationState();
  shell::ShellState& sh = shell::shellState();
  data::DataUi& out = data::dataState().out();
  if (!d.open) return notSaved(StoreOutcome::kFailed, std::string("nenhuma declaraçäo está aberta"_cp));
  const StoreOutcome pending = finishInterruptedSave();
  if (pending != StoreOutcome::kDone) return notSaved(pending, "");

  const std::string atv = sh.CTIPOATV == "X" ? "X" : " ";
  const Activity activity = activityOf(atv, sh.NVALDOLAR);
  startSaveProgress(final);

  bankWorkingTime(d);
  const std::vector<PropertyRow> properties = propertyRows();
  const std::vector<DebtRow> debts = debtRows();
  // Figures summed from the cash book follow it even when the monthly table
  // was not visited since the last entry (a sale booked from the assets).
  if (!activity.abroad && !d.SO_TOTAL) (void)onCashBookLeft(d, properties, cashBookRows());
  onLoadOrSave(d, activity, properties, debts);
  setActivitySummary(d, activity.abroad, d.TOT_DIV3, d.TOT_DIV4);
  Status s = writeSummaryCopy(d, atv);
  if (!s.ok()) return notSaved(StoreOutcome::kFailed, s.toString());
  SaveRequest whole = requestFor(d, atv, activity.abroad, {1, 2, 3, 4, 5, 6});
  const BarPlace where = final ? BarPlace::kTaxpayerBox : BarPlace::kSaveBox;
  whole.progress = [where] { MOSTRADOR(5, where); };
  SaveResult r = commitDeclaration(whole);
  if (r.outcome != StoreOutcome::kDone) return notSaved(r.outcome, r.why);

  // DO2009 receives only what is stored; what the hand-over changes (the
  // model choice, the directory found) is stored again.
  HandoverInput in;
  in.final = final;
  in.abroad = activity.abroad;
  in.bankedSeconds = d.bankedSinceHandover;
  in.recompute = [&](DeclarationState& v) { onLoadOrSave(v, activity, properties, debts); };
  const std::string dirdovu = d.DIRDOVU;
  const HandoverResult h = handOver(d, in, screenHandoverUi());
  if (h.timeHandedOver) d.bankedSinceHandover = 0;
  if (h.valuesChanged || asStored(d.DIRDOVU) != asStored(dirdovu)) {
    if (h.valuesChanged) setActivitySummary(d, activity.abroad, d.TOT_DIV3, d.TOT_DIV4);
    s = writeSummaryCopy(d, atv);
    if (s.ok()) {
      r = commitDeclaration(requestFor(d, atv, activity.abroad, {1}));
    } else {
      r = {StoreOutcome::kFailed, s.toString()};
    }
    // The declaration itself is stored; the user stays in it to save again.
    if (r.outcome != StoreOutcome::kDone) {
      endSaveProgress();
      out.alert(std::string("A declaraçäo foi salva, mas o que a transferência ao DO2009 mudou NÄO foi salvo: "_cp) + r.why);
      return StoreOutcome::kFailed;
    }
  }

  d.SEM_SALV = SEG_HORA(static_cast<double>(secondsSinceMidnight()));
  if (final) {
    data::FECHA_PROV();
    d.open = false;
  }
  endSaveProgress();
  data::selectArea("9");
  return StoreOutcome::kDone;
}

void SAL_DEC() {
  DeclarationState& d = declarationState();
  if (!d.open || shell::shellState().TEMP_SAL >= kTempSalNever) return;
  const std::string area = data::currentArea();
  db::Table* t = data::currentTable();
  const uint32_t recno = t ? t->recno() : 0;
  const std::string alias = data::areaAlias(area);
  (void)SALVATUDO(false);
  // A failed save is not retried at every screen's end.
  d.SEM_SALV = SEG_HORA(static_cast<double>(secondsSinceMidnight()));
  if (!t || alias.empty() || alias[0] == 'I') return;
  data::selectArea(area);
  if (data::currentTable() == t) (void)t->goTo(recno);
}

bool timedSaveDue() {
  const DeclarationState& d = declarationState();
  const int every = shell::shellState().TEMP_SAL;
  if (!d.open || every < 1 || every >= kTempSalNever || d.SEM_SALV.empty()) return false;
  const long now = secondsSinceMidnight();
  const long minutes = elapsedSeconds(HORA_SEG(d.SEM_SALV), now) / 60;
  return minutes >= every;
}

void closeWithoutSaving() {
  DeclarationState& d = declarationState();
  data::FECHA_PROV();
  d.open = false;
  d.INI = "I";
  data::selectArea("9");
}

}  // namespace zel::declaration
