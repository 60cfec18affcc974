#include "screen/help.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "data/areas.h"
#include "data/data_state.h"
#include "data/rotirur.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/db/table.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "platform/ui/form_reader.h"
#include "platform/widgets/text_viewer.h"
#include "screen/console.h"
#include "screen/help_source.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel {

namespace {

constexpr std::string_view kArea = "45";
constexpr int kMaxTextRows = 13;
constexpr int kBoxRight = 64;

std::string screenKey() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "TELA%02d", shell::shellState().TELA % 100);
  return buf;
}

// The name of the field being read, as the form reader or a prompt gives it.
std::string fieldBeingRead() {
  if (const FormReader* r = FormReader::active()) return r->currentName();
  return console().readContext().variable;
}

// Opens the help table for one request and puts back what was current.
class HelpTable {
 public:
  HelpTable() : area_(data::currentArea()) {
    data::DataState& ds = data::dataState();
    const bool messages = ds.MOS_MENS;
    ds.MOS_MENS = false;
    open_ = data::ABERTURA(45);
    ds.MOS_MENS = messages;
  }
  ~HelpTable() {
    if (open_) data::closeArea(kArea);
    data::selectArea(area_);
  }
  HelpTable(const HelpTable&) = delete;
  HelpTable& operator=(const HelpTable&) = delete;

  // The text of a key, nullopt when the table is not there or has no such key.
  std::optional<std::string> find(const std::string& key) {
    db::Table* t = open_ ? data::areaTable(kArea) : nullptr;
    if (!t) return std::nullopt;
    std::string padded = key;
    padded.resize(kHelpKeyWidth, ' ');
    if (!t->seek(padded).ok() || !t->found()) return std::nullopt;
    return t->text("TEXTO");
  }
  bool open() const { return open_; }

 private:
  std::string area_;
  bool open_ = false;
};

// The text in a box at the top of the screen until Esc.
void showBox(const std::string& text) {
  const ScreenState& sc = screenState();
  const int rows = helpBoxRows(text);
  REDEFJAN(kHelpWindow, sc.COR_TEL1, sc.COR_TEL2, sc.COR_TEL2, 1, 0, rows + 2, kBoxRight,
           kWinFramedOn);
  ABREJAN(kHelpWindow);
  Console& con = console();
  const Attr frame = parseColourPair(ACHACOR(sc.COR_TEL2)).value_or(0x1F);
  con.say(1, 2, "   H E L P       ", frame);
  con.say(rows + 2, 34, " <ALT P>  Imprime este HELP", frame);

  // Wrapped here at the width the box was sized for; the viewer keeps the lines.
  std::string lines;
  for (const std::string& l : wrapText(text, kHelpWrapWidth)) lines += l + "\n";
  TextViewer::Options options;
  options.attr = parseColourPair(sc.COR_2_CLI).value_or(0x1F);
  TextViewer viewer(lines, {2, 1, rows + 1, kBoxRight - 1}, options, con);
  const bool cursor = con.cursorVisible();
  con.showCursor(false);
  // Alt+P offers printing, which does nothing here; every other key the
  // viewer does not know is ignored, F12 included.
  (void)viewer.run([](int, int, int) { return TextViewer::HookAnswer::kContinue; });
  con.showCursor(cursor);
  FECHAJAN(kHelpWindow);
}

}  // namespace

HelpState& helpState() {
  static HelpState s;
  return s;
}

void resetHelpState() { helpState() = HelpState{}; }

HelpListScope::HelpListScope(HelpList list) : saved_(std::exchange(helpState().list, std::move(list))) {}

HelpListScope::~HelpListScope() { helpState().list = std::move(saved_); }

void HelpListScope::setColumnField(std::string field) {
  helpState().list.columnField = std::move(field);
}

std::string helpKeyFor(std::string_view name) {
  std::string key = cp850Upper(trim(name));
  if (key.starts_with("M->")) key.erase(0, 3);
  if (!key.empty() && key != "MGETVAR") return key;
  // The list's own column wins over the cell editor's name.
  const HelpList& list = helpState().list;
  switch (list.kind) {
    case HelpList::Kind::kRecords: return cp850Upper(trim(list.columnField));
    case HelpList::Kind::kMonthly: return screenKey();
    case HelpList::Kind::kNone: return "";
  }
  return "";
}

std::optional<std::string> helpText(std::string_view key) {
  HelpTable table;
  return table.find(cp850Upper(trim(key)));
}

int helpBoxRows(std::string_view text) {
  const int n = static_cast<int>(wrapText(text, kHelpWrapWidth).size());
  return n == 0 || n > kMaxTextRows ? kMaxTextRows : n;
}

void TXT_HELP(std::string_view requested) {
  HelpState& hs = helpState();
  if (hs.showing) return;
  hs.showing = true;
  {
    HelpTable table;
    if (table.open()) {
      const std::string key = helpKeyFor(requested);
      if (key.empty()) {
        (void)AVISOSN(" Help näo encontrado..."_cp, 0);
      } else if (auto text = table.find(key)) {
        Console& con = console();
        auto bindings = con.suspendBindings();
        showBox(*text);
        con.resumeBindings(std::move(bindings));
      }
    }
  }
  shell::shellState().TECLAMUDA = false;
  hs.showing = false;
}

void MOSTRA_HELP(int choice) {
  Console& con = console();
  const bool cursor = con.cursorVisible();
  if (choice == 0) {
    MessageState& ms = messageState();
    ms.OPCOES = "GTCF";
    ms.POSVER = 1;
    choice = ESC_OPCAO(6, 4, 3, 7, 1, 1, false);
  }
  con.showCursor(true);
  switch (choice) {
    case 1: TXT_HELP("GERAL"); break;
    case 2: TXT_HELP(screenKey()); break;
    case 3: TXT_HELP(fieldBeingRead()); break;
    case 4: TXT_HELP("FUNCOES"); break;
    default: break;
  }
  con.showCursor(cursor);
}

void MOS_HELP() { TXT_HELP(fieldBeingRead()); }

}  // namespace zel
