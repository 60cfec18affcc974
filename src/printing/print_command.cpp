/*
 * Runs the print command. SELECIONA turns down AQUEIMP 2 and makes sure register area "9" is open.
 * It then gathers the taxpayers: one through the CPF prompt, the marked rows after editing, or
 * every row. PREP_IMP opens the output, and runPrint does the run with ScreenHooks, which report
 * progress in window 3 and watch for Esc. IMP_TXT then finishes the output and, for the helper
 * printer, hands the file over. At the end area "9" is selected again, CAN_IMP is cleared and
 * window 3 is closed, whatever the outcome.
 */
#include "printing/print_command.h"

#include <memory>
#include <optional>

#include "data/areas.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "data/taxpayer_prompt.h"
#include "declaration/screen_layouts.h"
#include "declaration/taxpayer_box.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "platform/widgets/alert.h"
#include "printing/helper_handover.h"
#include "printing/print_run.h"
#include "records/editrur.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::printing {
namespace {

constexpr const char* kRegisterArea = "9";
constexpr int kTaxpayerWindow = 3;
constexpr int kCpfRow = 17, kCpfCol = 6;
constexpr int kBoxTop = 16, kBoxLeft = 4;

void tell(std::string_view text) { (void)alert(text, {}); }

PrinterSettings currentSettings() {
  const shell::ShellState& st = shell::shellState();
  PrinterSettings s;
  s.NOMEIMP = st.NOMEIMP;
  s.LOCIMPR = st.LOCIMPR;
  s.NROLPT = st.NROLPT;
  s.NROCOM = st.NROCOM;
  s.SAIDAPR = st.SAIDAPR;
  s.NOMEREDE = st.NOMEREDE;
  // The working location comes from the data state; the other settings come from the shell state.
  s.LOCTRAB = data::dataState().LOCTRAB;
  return s;
}

PrinterStrings currentStrings() {
  const shell::ShellState& st = shell::shellState();
  // The helper flag comes from the printer name; laser is set when TEM_LASER is nonzero.
  return {st.STRING0, st.STRING1, isHelperModel(st.NOMEIMP), st.TEM_LASER != 0};
}

// PREP_IMP: the run's output, or nothing (the user was told why). A
// parallel port that does not answer offers to try again.
std::unique_ptr<PrintOutput> PREP_IMP() {
  auto route = chooseRoute(currentSettings());
  if (!route.ok()) {
    tell(route.status().message());
    return nullptr;
  }
  // Only a parallel port offers a retry; "Pronto" (button 2) goes round and opens it again.
  for (;;) {
    auto out = openOutput(*route);
    if (out.ok()) return std::move(*out);
    if (route->kind != RouteKind::kParallel) {
      tell(out.status().message());
      return nullptr;
    }
    int b = alert("Impressora  desligada ou sem papel;      Verifique e tecle:          ",
                  {"Abandona", "Pronto", "Ignore"});
    // Without a port there is nothing to print on: "Ignore" gives up too.
    if (b == 1 || b == 3) return nullptr;
  }
}

// PAREIMP: the keys typed ahead, looking for Esc; Esc asks.
bool PAREIMP() {
  Console& con = console();
  // Drains the keys typed ahead; any keys before an Esc are thrown away, and running out of keys
  // without an Esc means going on.
  for (;;) {
    int k = con.inkey(0);
    if (k == key::kNone) return false;
    if (k == key::kEsc) break;
  }
  con.showCursor(false);
  // Only an "S" answer abandons the run.
  return AVISOSN("Abandona a impressäo ???"_cp, 2) == "S";
}

// IMP_TXT(2): a finished run's output; the helper's file is handed over.
void IMP_TXT(PrintOutput& out) {
  // A file output stays open and locked after finish, so the helper is handed the file while it is
  // still held.
  Status s = out.finish();
  if (!s.ok()) {
    tell(s.message());
    return;
  }
  // Every other printer is done once the output is finished.
  if (!isHelperModel(shell::shellState().NOMEIMP)) return;
  const std::string path = out.hostPath();
  s = prepareHelperFile(path);
  // NotFound here covers both a missing file and an empty one.
  if (s.isNotFound()) {
    tell("Nada para imprimir!!");
    return;
  }
  if (s.ok()) {
    (void)MENS(0, "Aguarde! Preparando impressao Nao DOS.....");
    const shell::ShellState& st = shell::shellState();
    s = runHelper(helperArguments(path, trim(st.MOSTEL) == "S", trim(st.MOSIMP) == "S"));
    (void)MENS(0, "");
  }
  if (!s.ok()) tell(s.message());
}

std::vector<RunTaxpayer> registerRows(bool markedOnly) {
  std::vector<RunTaxpayer> out;
  db::Table* t = data::areaTable(kRegisterArea);
  if (!t) return out;
  // The walk also stops at the first failing skip.
  for (Status s = t->goTop(); s.ok() && !t->eof(); s = t->skip()) {
    if (markedOnly && trim(t->text("IMPRE")) != "S") continue;
    out.push_back({t->text("CPF"), t->text("NOMECONTR")});
  }
  return out;
}

// Draws the register screen and asks for a CPF. Any outcome other than a register match closes the
// window and gives nothing. A match is read from the area's current record and kept in ULT_CPF.
std::optional<RunTaxpayer> askOne() {
  shell::ShellState& st = shell::shellState();
  data::selectArea(kRegisterArea);
  declaration::MTELA3();
  declaration::MOSTR_PAG(1);
  data::TaxpayerPrompt p;
  p.row = kCpfRow;
  p.col = kCpfCol;
  p.boxTop = kBoxTop;
  p.boxLeft = kBoxLeft;
  p.show = [] { declaration::MOSTR_PAG(2); };
  p.recovering = [] { return false; };
  (void)MENS(0, "CPF em branco permite digitar o nome", {}, "C");
  const data::PromptOutcome got = data::GET_CODIGO(p);
  (void)MENS(0, "");
  if (got != data::PromptOutcome::kInRegister) {
    FECHAJAN(kTaxpayerWindow);
    return std::nullopt;
  }
  db::Table* t = data::areaTable(kRegisterArea);
  RunTaxpayer who{t->text("CPF"), t->text("NOMECONTR")};
  st.ULT_CPF = who.CPF;
  return who;
}

class ScreenHooks : public RunHooks {
 public:
  explicit ScreenHooks(std::string atv) : atv_(std::move(atv)) {}
  LoadedForPrint load(const RunTaxpayer& who) override {
    ESCRLCOL(kTaxpayerWindow, 5, 2, "Separando os dados...");
    return loadForPrint(data::dataState().LOCARQ, who.CPF, atv_, who.NOMECONTR);
  }
  bool abandonRequested() override { return PAREIMP(); }
  void skipped(const RunTaxpayer& who, const std::string& why) override {
    tell("CPF " + who.CPF + std::string(" não impresso: "_cp) + why);
  }
  // Pages 1 and 2 are the activity schedule, 3 is the cash book, and anything higher is the notes.
  void printing(int page) override {
    std::string text;
    if (page <= 2)
      text = std::string("Imprimindo a página "_cp) + std::to_string(page) + " do anexo da atividade";
    else if (page == 3)
      text = "Imprimindo o Livro Caixa.";
    else
      text = std::string("Imprimindo as anotaçöes desse contribuinte."_cp);
    ESCRLCOL(kTaxpayerWindow, 5, 2, text);
  }

 private:
  std::string atv_;
};

}  // namespace

void SELECIONA() {
  shell::ShellState& st = shell::shellState();
  if (st.AQUEIMP == 2) {
    tell("O Livro Caixa ainda näo pode ser impresso nesta versäo."_cp);
    return;
  }
  // Opens the register area when it is not open yet, so registerRows and askOne find a table.
  if (!data::areaTable(kRegisterArea)) (void)data::ABERTURA(9);
  // ATVQUAL 2 selects the "X" (abroad) rows of the stored tables; any other value selects " ".
  const std::string atv = st.ATVQUAL == 2 ? "X" : " ";
  std::vector<RunTaxpayer> taxpayers;
  // AQUECON 1 is one taxpayer, 2 the marked ones (after the register edit lets them be marked),
  // and anything else is every row.
  if (st.AQUECON == 1) {
    auto one = askOne();
    if (!one) return;
    taxpayers.push_back(*one);
  } else {
    if (st.AQUECON == 2) {
      data::selectArea(kRegisterArea);
      (void)records::EDITA(19);
    }
    taxpayers = registerRows(st.AQUECON == 2);
    data::selectArea(kRegisterArea);
    declaration::MTELA3();
  }
  RunChoices c;
  c.AQUEIMP = st.AQUEIMP;
  c.AQUEPAG = st.AQUEPAG;
  c.copies = st.NRO_VIAS;
  c.single = st.AQUECON == 1;
  // When no output opens, the user has already been told why, and the steps below still reset the
  // screen.
  std::unique_ptr<PrintOutput> out = PREP_IMP();
  if (out) {
    ScreenHooks hooks(atv);
    RunResult r = runPrint(taxpayers, c, currentStrings(), *out, hooks);
    // A failed or abandoned run never reaches IMP_TXT, so nothing is handed to the helper.
    if (!r.failure.ok()) tell(r.failure.message());
    else if (!r.abandoned) IMP_TXT(*out);
  }
  st.CAN_IMP = false;
  (void)MENS(0, "");
  data::selectArea(kRegisterArea);
  FECHAJAN(kTaxpayerWindow);
}

}  // namespace zel::printing
