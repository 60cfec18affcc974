// Loading a declaration: its summary and register rows into the working
// values, its rows of tables 1 to 6 into this terminal's work copies.
#include <string>

#include "data/areas.h"
#include "data/data_state.h"
#include "declaration/activity.h"
#include "declaration/declaration_store.h"
#include "declaration/progress_bar.h"
#include "declaration/recompute_moments.h"
#include "declaration/recovery_marker.h"
#include "declaration/save_transaction.h"
#include "declaration/stored_tables.h"
#include "declaration/work_copies.h"
#include "declaration/working_time.h"
#include "declaration/working_values.h"
#include "helpers/text_helpers.h"
#include "platform/console/console.h"
#include "platform/sys/cp850.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

// The register table's area. It is selected again when a load succeeds.
constexpr const char* kRegisterArea = "9";

std::string loadingWaitText() { return std::string("Aguardando outro Terminal carregar dados..."_cp); }

// Resets only what belongs to the taxpayer's register row and summaries. Most fields take a
// default-constructed state's value, while SO_TOTAL is set to true and OPTA and OPTA_ANT to "S".
// CPF is not touched.
void clearForNewTaxpayer(DeclarationState& d) {
  const DeclarationState fresh;
  d.DIRDOVU = fresh.DIRDOVU;
  d.IMPRE = fresh.IMPRE;
  d.NOMECONTR = fresh.NOMECONTR;
  d.SO_TOTAL = true;
  d.I4_01 = d.I4_02 = d.I4_03 = d.I4_04 = d.I4_05 = d.I4_06 = d.I4_07 = 0;
  d.REND_RURAL = fresh.REND_RURAL;
  d.I5_08 = d.I5_09 = d.I5_10 = d.I6_10 = 0;
  d.OPTA = d.OPTA_ANT = "S";
  d.I7 = fresh.I7;
  d.I7_V1 = fresh.I7_V1;
  d.I7_V2 = fresh.I7_V2;
  d.TEM_USO = d.TAM_USO = 0;
  d.TRIB_EX = d.NTRIB_EX = d.PREJU_EX = d.DIVAD_EX = d.DIVPG_EX = 0;
  d.TRIB_BR = d.NTRIB_BR = d.PREJU_BR = d.DIVAD_BR = d.DIVPG_BR = 0;
}

// Alerts through the data layer and gives kFailed, which the caller returns as it stands.
StoreOutcome notLoaded(const std::string& why) {
  data::dataState().out().alert(std::string("A declaraçäo näo foi carregada: "_cp) + why);
  return StoreOutcome::kFailed;
}

// Copies the declaration's rows of tables 1 to 6 into new work copies,
// table 1 (`summary`, held exclusive since the summary was read) staying
// held until the last table is copied, so that no save falls in between.
StoreOutcome copyOut(db::Table& summary, const std::string& cpf, const std::string& atv,
                     std::string* why) {
  // All tables are staged first and adopted only after every one was staged. A failure at any
  // point drops everything staged, so nothing is adopted.
  const std::string& dir = data::dataState().LOCARQ;
  Status s = stageWorkCopy(1, summary, stored::declarationRows(summary, cpf, atv));
  // The loop also stops at the first stage that fails; that status is handled after the loop
  // together with adoption.
  for (int digit = 2; digit <= kWorkCopies && s.ok(); ++digit) {
    stored::Opened o = stored::open(dir, digit, false, loadingWaitText());
    if (o.outcome == stored::Opened::kGaveUp) {
      dropStagedWorkCopies();
      return StoreOutcome::kGaveUp;
    }
    if (o.outcome == stored::Opened::kFailed) {
      *why = o.why;
      dropStagedWorkCopies();
      return StoreOutcome::kFailed;
    }
    s = stageWorkCopy(digit, *o.table, stored::declarationRows(*o.table, cpf, atv));
    (void)o.table->close();
  }
  if (s.ok()) s = adoptWorkCopies();
  // The recovery marker is written only after adoption, naming the CPF, the activity and the
  // directory.
  if (s.ok()) s = writeRecoveryMarker({cpf, atv, dir});
  if (!s.ok()) {
    dropStagedWorkCopies();
    *why = s.toString();
    return StoreOutcome::kFailed;
  }
  return StoreOutcome::kDone;
}

}  // namespace

void LIMPVAR() { clearForNewTaxpayer(declarationState()); }

// The load is built in the copy `d`, and declarationState() receives it only at the end. Every
// earlier return therefore leaves the working values as they were. The register row is read only
// when `found` is true.
StoreOutcome INIC_VAR(bool found) {
  shell::ShellState& sh = shell::shellState();
  data::DataState& st = data::dataState();
  // A save this terminal left unfinished comes first: its rows would be
  // loaded twice otherwise.
  const StoreOutcome pending = finishInterruptedSave();
  if (pending != StoreOutcome::kDone) return pending;

  DeclarationState d = declarationState();
  // The activity abroad is keyed "X", and any other CTIPOATV loads the home activity, keyed " ".
  const std::string atv = sh.CTIPOATV == "X" ? "X" : " ";
  const std::string cpf = d.CPF;
  // The start and end times both begin at the load's moment, in seconds since midnight.
  const long now = secondsSinceMidnight();
  d.INI_DECLA = d.FIM_DECLA = now;
  d.SEM_SALV = SEG_HORA(static_cast<double>(now));
  emptyProgressBar();
  d.bankedSinceHandover = 0;
  // open stays false in the copy until every step succeeded.
  d.open = false;

  // Table 1 is opened first and stays open through copyOut, so the summary and the work copies
  // come from the same moment.
  stored::Opened summary = stored::open(st.LOCARQ, 1, true, loadingWaitText());
  if (summary.outcome == stored::Opened::kGaveUp) return StoreOutcome::kGaveUp;
  if (summary.outcome == stored::Opened::kFailed) return notLoaded(summary.why);
  db::Table& t1 = *summary.table;
  const std::vector<uint32_t> rows = stored::declarationRows(t1, cpf, atv);
  d.TEM_USO = 0;
  // The summary comes from the first matching row. With no row, or a goTo that fails, the summary
  // is blanked.
  if (!rows.empty() && t1.goTo(rows.front()).ok()) {
    loadSummaryRow(t1, d);
  } else {
    blankSummary(d);
  }
  db::Table* reg = data::areaTable(kRegisterArea);
  // The register row is loaded only when the caller found the taxpayer and the register table has
  // a row for the CPF. Otherwise the taxpayer-level values are reset.
  if (found && reg && stored::findTaxpayer(*reg, cpf) != 0) {
    console().sayKeepAttr(20, 5, "Reprocessando os dados...");
    loadRegisterRow(*reg, d);
    MOSTRADOR(8, BarPlace::kTaxpayerBox);
  } else {
    clearForNewTaxpayer(d);
  }
  // Put back after either branch, so the declaration keeps the CPF it was opened for.
  d.CPF = cpf;

  std::string why;
  StoreOutcome copied = StoreOutcome::kDone;
  // With LRECUPERA set, nothing is copied out and the work copies are opened as they stand.
  if (!sh.LRECUPERA) copied = copyOut(t1, cpf, atv, &why);
  (void)t1.close();
  if (copied == StoreOutcome::kFailed) return notLoaded(why);
  if (copied == StoreOutcome::kGaveUp) return copied;

  const StoreOutcome opened = openWorkCopies(&why, [] { MOSTRADOR(6, BarPlace::kTaxpayerBox); });
  if (opened == StoreOutcome::kFailed) return notLoaded(why);
  if (opened == StoreOutcome::kGaveUp) return opened;

  onLoadOrSave(d, activityOf(atv, sh.NVALDOLAR), propertyRows(), debtRows());
  d.INI = "N";
  d.open = true;
  // Taken from the global state as it stands now rather than from the copy made at the start, so
  // the assignment below keeps any change made to it during the load.
  d.TAM_CALC = declarationState().TAM_CALC;
  declarationState() = d;
  data::selectArea(kRegisterArea);
  return StoreOutcome::kDone;
}

StoreOutcome finishInterruptedSave() {
  const SaveResult r = finishJournal();
  if (r.outcome == StoreOutcome::kFailed)
    data::dataState().out().alert(
        std::string("A última gravaçäo deste terminal ficou incompleta e näo pôde ser concluída: "_cp) + r.why);
  // Tables left incomplete are reported even when the outcome is not kFailed; the outcome returned
  // is still the journal's.
  if (!r.notWhole.empty()) {
    std::string tables;
    // Worked example: notWhole {"T2", "T5"} gives "T2, T5".
    for (const std::string& t : r.notWhole) tables += (tables.empty() ? "" : ", ") + t;
    data::dataState().out().alert(
        std::string("A última gravaçäo deste terminal foi retomada, mas a declaraçäo do CPF "_cp) + r.CPF +
        std::string(" näo ficou inteira em "_cp) + tables + std::string(": confira os seus dados."_cp));
  }
  return r.outcome;
}

}  // namespace zel::declaration
