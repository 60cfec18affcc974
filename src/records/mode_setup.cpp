// What some modes need around their browse: the shared table opened when
// no one opened it, the order they run in, their message, and the window
// the directory lists run in.
#include <algorithm>
#include <string>

#include "data/areas.h"
#include "data/directories.h"
#include "data/rotirur.h"
#include "platform/console/console.h"
#include "platform/sys/cp850.h"
#include "records/editrur.h"
#include "records/list_editor.h"
#include "screen/console.h"
#include "screen/messages.h"

namespace zel::records {

namespace {
constexpr int kLastWindowRow = 23;  // row 24 is the message line
}  // namespace

db::Table* modeTable(const ListMode& m) {
  if (m.mode == 0) return nullptr;
  if (db::Table* t = data::areaTable(m.area)) return t;
  // A declaration's work copies are the declaration's to open.
  if (m.allows(kDeclarationRow)) return nullptr;
  const std::string area = data::currentArea();
  (void)data::ABERTURA(std::stoi(m.area));
  data::selectArea(area);
  return data::areaTable(m.area);
}

void beginMode(const ListMode& m, db::Table& t) {
  if (m.order != 0) (void)t.setOrder(m.order);
  if (!m.message.empty()) MENS(0, m.message);
}

void endMode(const ListMode& m, db::Table& t) {
  if (m.order == 0) return;
  // Back to the first order, on the same row.
  const uint32_t at = t.recno();
  (void)t.setOrder(1);
  if (at != 0) (void)t.goTo(at);
}

int runDirectoryList(int mode) {
  const data::DirectoryListWindow* w = data::directoryListWindow(mode);
  if (!w) return EDITA(mode);
  const ScreenState& sc = screenState();
  const int bottom = std::min(w->bottom, kLastWindowRow);
  DEFINEJAN(w->window, sc.COR_TEL1, sc.COR_TEL2, sc.COR_TEL2, w->top, w->left, bottom, w->right,
            kWinFramedOn);
  ABREJAN(w->window);
  Screen& screen = console().screen();
  const auto attr = static_cast<Attr>(sc.COR_TEL1);
  screen.fill(w->top + 1, w->left + 1, bottom - 1, w->right - 1, ' ', attr);
  for (size_t i = 0; i < w->headingLines.size(); ++i)
    ESCRLCOL(w->window, 2 + static_cast<int>(i), 2, w->headingLines[i]);
  // The list's own frame: a rule across the window above and below it.
  const ListMode m = listMode(mode, ModeContext{});
  for (int row : {m.top, m.bottom}) {
    if (row >= bottom) continue;
    std::string rule("├"_cp);
    rule += std::string(static_cast<size_t>(w->right - w->left - 1), "─"_cp[0]);
    rule += std::string("┤"_cp);
    console().say(row, w->left, rule, attr);
  }
  const int k = EDITA(mode);
  FECHAJAN(w->window);
  return k;
}

}  // namespace zel::records
