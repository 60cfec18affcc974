/*
 * Runs the colour dialog: ESC_OPCAO picks one of the eight elements in the item box, then the
 * arrow keys move a mark over a 16 x 8 palette while a sample box shows the text colours. Each
 * move writes the attribute and its string into screenState() through applyColour and redraws all
 * three boxes in the new colours. When Enter or Esc leaves the palette, steps.store is called, and
 * the dialog ends only when Esc in the item box makes ESC_OPCAO return 0.
 */
#include "screen/modcor.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/cp850.h"
#include "screen/messages.h"

namespace zel {

namespace {

// Closing windows 1 to 8 for the background also closes these three, so every box is redrawn after
// each move.
constexpr int kItemWindow = 5, kPaletteWindow = 4, kSampleWindow = 6;
constexpr int kPaletteRows = 8, kPaletteCols = 16;
constexpr char kCell = static_cast<char>(0xFE);  // ■

struct Layout {
  int itemTop, itemLeft, paletteTop, paletteLeft, sampleTop, sampleLeft;
};

Layout layoutFor(bool atStart) {
  if (atStart) return {9, 40, 4, 62, 15, 62};
  return {8, 38, 4, 61, 15, 61};
}

// Box text for ESCRJAN: a top border of `width` bars, each row cut or padded to `width` between
// side bars, then the bottom border; kColour2 switches to the frame colour and kColour1 back to
// the contents colour.
std::string framed(int width, const std::vector<std::string>& rows) {
  const std::string c1(1, kColour1), c2(1, kColour2);
  const std::string bar = [&] {
    std::string s;
    for (int i = 0; i < width; ++i) s += "─"_cp;
    return s;
  }();
  std::string t = c2 + std::string("┌"_cp) + bar + std::string("┐"_cp);
  for (const std::string& r : rows) {
    std::string cell = r;
    cell.resize(static_cast<size_t>(width), ' ');
    t += c2 + std::string("│"_cp) + c1 + cell + c2 + std::string("│"_cp);
  }
  t += c2 + std::string("└"_cp) + bar + std::string("┘"_cp);
  return t;
}

void drawItems(const Layout& l, size_t chosen) {
  const ScreenState& sc = screenState();
  REDEFJAN(kItemWindow, sc.COR_TEL1, sc.COR_TEL2, sc.COR_TEL3, l.itemTop, l.itemLeft,
           l.itemTop + 9, l.itemLeft + 20, kWinShadow);
  ABREJAN(kItemWindow);
  std::vector<std::string> rows;
  for (const ColourItem& it : colourItems()) rows.emplace_back(it.label);
  ESCRJAN(kItemWindow, framed(17, rows));
  // Entry i (0-based) sits on row i + 2 below the top border, matching ESC_OPCAO's rows from 1 +
  // rowOffset 1.
  ESCRATR(kItemWindow, static_cast<int>(chosen) + 2, 2, sc.COR_ESCOL, 17);
}

Attr attrOfString(const std::string& s) { return parseColourPair(s).value_or(0x07); }

void drawPalette(const Layout& l, int markRow, int markCol) {
  const ScreenState& sc = screenState();
  REDEFJAN(kPaletteWindow, sc.COR_TEL1, sc.COR_TEL2, sc.COR_TEL2, l.paletteTop, l.paletteLeft,
           l.paletteTop + kPaletteRows + 1, l.paletteLeft + kPaletteCols + 1, kWinPlain);
  ABREJAN(kPaletteWindow);
  ESCRJAN(kPaletteWindow, framed(kPaletteCols, std::vector<std::string>(kPaletteRows)));
  Console& con = console();
  for (int r = 0; r < kPaletteRows; ++r) {
    for (int c = 0; c < kPaletteCols; ++c) {
      const char shown = r == markRow && c == markCol ? '*' : kCell;
      // Each cell is drawn in the attribute it stands for, column + 16 x row: row 1, column 4
      // shows attribute 20, and the eight rows cover attributes 0 to 127 only.
      con.say(l.paletteTop + 1 + r, l.paletteLeft + 1 + c, std::string(1, shown),
              static_cast<Attr>(c + 16 * r));
    }
  }
}

void drawSample(const Layout& l) {
  const ScreenState& sc = screenState();
  REDEFJAN(kSampleWindow, sc.COR_TEL1, sc.COR_TEL2, sc.COR_TEL2, l.sampleTop, l.sampleLeft,
           l.sampleTop + 7, l.sampleLeft + 17, kWinPlain);
  ABREJAN(kSampleWindow);
  ESCRJAN(kSampleWindow, framed(16, {" Cor do texto   ", "", "", "", "", ""}));
  Console& con = console();
  const struct {
    const char* text;
    const std::string& colour;
  } samples[] = {{"Item Escolhido", sc.COR_ESC_CL},
                 {"Entrada Dados ", sc.COR_GET},
                 {"Mensagens     ", sc.COR_SAY},
                 {"Telas de Help ", sc.COR_CLI_HE}};
  int row = l.sampleTop + 3;
  // Four sample lines, starting three rows below the box top, each in the attribute parsed from
  // its element's colour string, which applyColour keeps in step.
  for (const auto& s : samples) con.say(row++, l.sampleLeft + 2, s.text, attrOfString(s.colour));
}

// One element: the mark moves over the palette and each move is applied at once.
void chooseColour(const Layout& l, size_t item, const ColourDialogSteps& steps) {
  ScreenState& sc = screenState();
  const ColourItem& it = colourItems()[item];
  const int start = sc.*it.attr;
  // A stored bright background is not in the palette: it shows no mark
  // until the first move.
  int row = start / 16, col = start % 16;
  drawSample(l);
  drawPalette(l, row, col);
  Console& con = console();
  for (;;) {
    const int k = con.inkey();
    if (k == key::kEnter || k == key::kEsc) break;
    // The row is clamped first so a mark outside the palette enters it on the first move: start
    // 158 gives row 9, column 14, and Right moves to row 7, column 15, attribute 127.
    int r = std::min(row, kPaletteRows - 1), c = col;
    if (k == key::kRight) c = std::min(c + 1, kPaletteCols - 1);
    else if (k == key::kLeft) c = std::max(c - 1, 0);
    else if (k == key::kUp) r = std::max(r - 1, 0);
    else if (k == key::kDown) r = std::min(r + 1, kPaletteRows - 1);
    else continue;
    // A key that pushes against an edge changes nothing, so nothing is applied or redrawn.
    if (r == row && c == col) continue;
    row = r;
    col = c;
    applyColour(item, col + 16 * row);
    if (it.attr == &ScreenState::COR_ENCHE) {
      // For the background element, the whole screen is repainted: the windows close, the caller's
      // drawBackground fills the screen, and the boxes are rebuilt below.
      for (int w = 1; w <= 8; ++w) FECHAJAN(w);
      if (steps.drawBackground) steps.drawBackground();
    }
    drawItems(l, item);
    drawSample(l);
    drawPalette(l, row, col);
  }
  // Esc keeps the colours already applied, just as Enter does.
  if (steps.store) steps.store();
  FECHAJAN(kPaletteWindow);
  FECHAJAN(kSampleWindow);
}

}  // namespace

const std::vector<ColourItem>& colourItems() {
  static const std::vector<ColourItem> kItems = {
      {'T', " Texto           ", &ScreenState::COR_TEL1, &ScreenState::COR_1_CLI},
      {'C', " Contorno        ", &ScreenState::COR_TEL2, &ScreenState::COR_2_CLI},
      {'I', " Item Escolhido  ", &ScreenState::COR_ESCOL, &ScreenState::COR_ESC_CL},
      {'S', " Sombra 3D       ", &ScreenState::COR_TEL3, nullptr},
      {'E', " Entr. de dados  ", &ScreenState::COR_PEGA, &ScreenState::COR_GET},
      {'M', " Mensagens       ", &ScreenState::COR_MENS, &ScreenState::COR_SAY},
      {'H', " Help e Avisos   ", &ScreenState::COR_HELP, &ScreenState::COR_CLI_HE},
      {'F', " Fundo Geral     ", &ScreenState::COR_ENCHE, &ScreenState::COR_ENCH_C},
  };
  return kItems;
}

void applyColour(size_t item, int attr) {
  const ColourItem& it = colourItems().at(item);
  ScreenState& sc = screenState();
  // Only the low byte is kept: 300 becomes 44.
  attr &= 0xFF;
  sc.*it.attr = attr;
  if (it.text) sc.*it.text = ACHACOR(attr);
  if (it.attr == &ScreenState::COR_ESCOL) sc.COR_FERID = 12 + attr / 16;
}

void MODCOR(bool atStart, const ColourDialogSteps& steps) {
  const Layout l = layoutFor(atStart);
  Console& con = console();
  const bool cursor = con.cursorVisible();
  con.showCursor(false);
  if (steps.drawBackground) steps.drawBackground();
  MessageState& ms = messageState();
  std::string letters;
  for (const ColourItem& it : colourItems()) letters += it.letter;
  int last = 1;
  for (;;) {
    drawItems(l, static_cast<size_t>(last - 1));
    // Both are set before every call so the bar starts on the last chosen element and the hot
    // letters answer.
    ms.OPCOES = letters;
    ms.POSVER = last;
    const int chosen = ESC_OPCAO(kItemWindow, 8, 2, 17, 1, 0, false);
    if (chosen == 0) break;
    last = chosen;
    chooseColour(l, static_cast<size_t>(chosen - 1), steps);
  }
  FECHAJAN(kPaletteWindow);
  FECHAJAN(kSampleWindow);
  FECHAJAN(kItemWindow);
  con.showCursor(cursor);
}

}  // namespace zel
