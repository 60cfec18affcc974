// What the declaration screens and their boxes look like on the console.
#include <gtest/gtest.h>

#include "declaration/screen_layouts.h"
#include "declaration/taxpayer_box.h"
#include "platform/db/env.h"
#include "platform/db/table.h"
#include "screen_fixture.h"

namespace zel::declaration {
namespace {

// Distinct colours, so that each of a window's three shows apart.
constexpr int kTel1 = 0x1E, kTel2 = 0x1F, kTel3 = 0x3F, kEnche = 0x17, kEscol = 0x4F;

// Each test in this fixture draws on the ScreenTest console with these five values in the screen
// state. COR_ENCHE is checked on margins and COR_ESCOL on bar titles.
class LayoutTest : public ScreenTest {
 protected:
  // The colours are written after the base setup, so they are the values in force when a test
  // draws a screen.
  void SetUp() override {
    ScreenTest::SetUp();
    ScreenState& sc = screenState();
    sc.COR_TEL1 = kTel1;
    sc.COR_TEL2 = kTel2;
    sc.COR_TEL3 = kTel3;
    sc.COR_ENCHE = kEnche;
    sc.COR_ESCOL = kEscol;
  }
};

// rowColours gives each byte of a row a class: 1 for inside a box or a caption, 2 for a frame and
// any caption written on a frame line, 3 for margin outside every box. Rows use one byte per cell,
// because the _cp strings are code-page bytes. For example, "  │ab │" gives 3321112: two margin
// blanks, the bar, three inside cells and the closing bar.
TEST(RowColours, LinesCaptionsInsidesAndMargins) {
  struct Case {
    std::string_view row;
    std::string colours;  // one digit a byte
  };
  const Case cases[] = {
      // A title: blanks around it are margin, the blank between words caption.
      {"  (1) AB  ", "3311111133"},
      // A caption on a frame line takes the frame's colour, blanks included.
      {"┌ CPF ┬ Nome ─┐"_cp, "222222222222222"},
      // Inside a box, and margins left of it.
      {"  │ab │"_cp, "3321112"},
      // Blanks between two junctions are inside, not a caption.
      {"├   ┤"_cp, "21112"},
      // A caption between a corner that reaches no further and a line is inside.
      {"─┘ Em └─"_cp, "22111122"},
      {"│░░│"_cp, "2222"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string got;
    // Each class becomes a digit, so a whole row compares as one string and a failure prints the
    // row beside it. An empty row gives an empty string.
    for (int colour : rowColours(c.row)) got += static_cast<char>('0' + colour);
    EXPECT_EQ(got, c.colours) << c.row;
  }
}

// layoutText turns a layout into text where runs become repeat markers and colour changes become
// kColour1 to kColour3 bytes; XREP expands the markers again. The layout spans columns 0 to 299,
// so the one-character row "x" comes back padded with 299 blanks. The 300-byte frame row is longer
// than one marker can count, yet it must still expand to all 300 bytes.
TEST(LayoutText, RunsBecomeRepeatMarkersThatExpandToThePicture) {
  Layout l;
  l.top = 0;
  l.left = 0;
  l.right = 299;  // wider than one marker can count
  l.bottom = 1;
  l.rows = {"x"};
  // One code-page byte for the horizontal frame line, repeated to make the long run.
  std::string wide(300, static_cast<char>("─"_cp[0]));
  l.rows.push_back(wide);
  const std::string text = layoutText(l);
  std::string expanded;
  // Colour bytes are dropped so that only the picture is compared.
  for (char c : XREP(text))
    if (c != kColour1 && c != kColour2 && c != kColour3) expanded += c;
  EXPECT_EQ(expanded, "x" + std::string(299, ' ') + wide);
  EXPECT_LT(text.size(), 40u) << "runs are written as markers";
}

// The cells where values are written, as the screens' item lists give them:
// each must be blank inside a box (first colour) when the screen is drawn.
struct ValueCell {
  // The screen number as MTELA takes it; abroad selects the variant of the screen drawn for
  // activity abroad.
  int screen;
  bool abroad;
  // The position in console coordinates, as text() and attr() read them, and the number of cells
  // the value takes.
  int row, col, width;
};
// Entries under both settings of abroad check that each variant of a screen keeps its value cells
// blank. Screen 3 row 10 has two cells: a 1-wide one at column 56 and the 14-wide value at column
// 63.
const ValueCell kValueCells[] = {
    {1, false, 3, 8, 14},   {1, false, 3, 26, 47},  {1, false, 4, 6, 2},    {1, false, 4, 9, 13},
    {1, true, 20, 23, 14},  {1, true, 20, 63, 14},  {1, true, 21, 63, 14},  {2, false, 19, 32, 14},
    {2, false, 19, 47, 14}, {2, false, 6, 32, 14},  {2, false, 17, 47, 14}, {3, false, 5, 63, 14},
    {3, false, 6, 63, 14},  {3, false, 7, 63, 14},  {3, false, 8, 63, 14},  {3, false, 9, 63, 14},
    {3, false, 10, 63, 14}, {3, false, 10, 56, 1},  {3, false, 11, 63, 14}, {3, false, 14, 63, 14},
    {3, false, 15, 63, 14}, {3, false, 16, 63, 14}, {3, false, 19, 63, 14}, {3, true, 5, 63, 14},
    {3, true, 7, 63, 14},   {4, false, 10, 31, 7},  {4, false, 12, 39, 7},  {4, false, 14, 47, 7},
    {4, false, 16, 55, 7},  {4, false, 18, 63, 7},  {4, false, 18, 71, 7},  {6, false, 19, 36, 13},
    {6, false, 19, 50, 13}, {6, false, 19, 64, 14},
};

// Each entry draws its screen afresh with setAbroad and then MTELA. Both the text and every cell's
// attribute are checked, so a blank in frame or margin colour also fails.
TEST_F(LayoutTest, ValueCellsOfEveryScreenAreBlankInsideTheBoxes) {
  for (const ValueCell& v : kValueCells) {
    setAbroad(v.abroad);
    MTELA(v.screen);
    SCOPED_TRACE("screen " + std::to_string(v.screen) + (v.abroad ? " abroad" : "") + " row " +
                 std::to_string(v.row) + " col " + std::to_string(v.col));
    EXPECT_EQ(text(v.row, v.col, v.width), std::string(static_cast<size_t>(v.width), ' '));
    for (int c = v.col; c < v.col + v.width; ++c) EXPECT_EQ(attr(v.row, c), kTel1) << c;
  }
}

TEST_F(LayoutTest, ScreensShowTheirTitlesFramesAndColours) {
  struct Case {
    int screen;
    bool abroad;
    int row, col;
    std::string_view text;
    int colour;  // of the first cell
  };
  // The abroad variant changes titles and frames. Screen 1 row 4 ends in Brasil or Exterior, and
  // on screen 5 the first junction of the bottom frame is at column 6 at home and column 4 abroad.
  // A blank at the start of a title row is margin and takes COR_ENCHE.
  const Case cases[] = {
      {1, false, 1, 31, "(1) IDENTIFICAÇÄO"_cp, kTel1},
      {1, false, 1, 0, " "_cp, kEnche},
      {1, false, 2, 5, "┌ CPF do Declarante ┬ Nome do Declarante ─"_cp, kTel2},
      {1, false, 4, 26, "Atividade Rural exercida no Brasil"_cp, kTel1},
      {1, true, 4, 26, "Atividade Rural exercida no Exterior"_cp, kTel1},
      {1, false, 7, 0, "(2) IDENTIFICAÇÄO DA ATIVIDADE E DO IMOVEL EXPLORADO"_cp, kTel1},
      {1, true, 7, 0,
       "(2) IDENTIFICAÇÄO DA ATIVIDADE, DO IMOVEL E LANCAMENTO DAS RECEITAS E DEPESAS"_cp, kTel1},
      {1, false, 22, 0, "└"_cp, kTel2},
      {1, false, 22, 78, "┘"_cp, kTel2},
      {1, true, 20, 1, "TOTAIS Resultado 1 U$"_cp, kTel1},
      {1, true, 21, 38, "20% da Receita Bruta  R$"_cp, kTel1},
      {2, false, 2, 32, " (3) RECEITAS E DESPESAS    ─┐"_cp, kTel2},
      {2, false, 8, 20, "│Março     │"_cp, kTel2},
      {2, false, 19, 21, " TOTAIS"_cp, kTel1},
      {3, false, 4, 15, "(4) APURAÇÄO DO RESULTADO TRIBUTAVEL"_cp, kTel2},
      {3, false, 4, 65, "Valor em R$"_cp, kTel2},
      {3, false, 16, 60, "░░"_cp, kTel2},
      {3, false, 19, 6, "Apuraçäo do resultado"_cp, kTel1},
      {3, true, 4, 64, "Valor em US$"_cp, kTel2},
      {3, true, 5, 6, "Resultado I em US$"_cp, kTel1},
      {3, true, 6, 1, "├──┼"_cp, kTel2},
      {3, true, 8, 6, "Prejuízo de Exercício Anterior"_cp, kTel1},
      {4, false, 5, 5, "(7) MOVIMENTAÇÄO DO REBANHO"_cp, kTel1},
      {4, false, 7, 30, "│ESTOQUE│COMPRAS│NASCIDO│CONSUMO│VENDAS │ESTOQUE│"_cp, kTel2},
      {4, false, 16, 3, "Asininos, Equinos e Muares"_cp, kTel1},
      {5, false, 1, 20, "(8) BENS DA ATIVIDADE RURAL NO BRASIL"_cp, kTel1},
      {5, true, 1, 21, "(8) BENS DA ATIVIDADE RURAL NO EXTERIOR"_cp, kTel1},
      {5, false, 21, 1, "└────┴"_cp, kTel2},
      {5, true, 21, 1, "└──┴"_cp, kTel2},
      {5, false, 2, 79, "┐"_cp, kTel2},
      {6, false, 1, 6, "(9) DIVIDAS VINCULADAS A ATIVIDADE RURAL"_cp, kTel1},
      {6, false, 3, 43, "Contraídas  em"_cp, kTel1},
      {6, false, 19, 0, " "_cp, kEnche},
      {6, false, 19, 27, "Totais"_cp, kTel1},
      {7, false, 5, 9, "┌"_cp, kTel2},
      {7, false, 7, 9, "├"_cp, kTel2},
      {7, false, 20, 70, "┘"_cp, kTel2},
  };
  for (const Case& c : cases) {
    setAbroad(c.abroad);
    MTELA(c.screen);
    SCOPED_TRACE("screen " + std::to_string(c.screen) + (c.abroad ? " abroad" : ""));
    // The width is the byte count of the expected text, one cell per byte; only the first cell's
    // colour is checked.
    EXPECT_EQ(text(c.row, c.col, static_cast<int>(c.text.size())), c.text);
    EXPECT_EQ(attr(c.row, c.col), c.colour) << c.row << "," << c.col;
  }
}

// MTELA records each screen's origin in ALJ and ACJ under the screen's number. Screen 2 starts at
// row 2, column 20, and screen 7 at row 5, column 9.
TEST_F(LayoutTest, DrawingAScreenSetsItsOriginAndReplacesTheOneBefore) {
  struct Case {
    int screen, top, left;
  };
  const Case cases[] = {{1, 1, 0}, {2, 2, 20}, {3, 4, 1}, {4, 5, 1},
                        {5, 1, 1}, {6, 1, 0},  {7, 5, 9}};
  // After paper() every cell reads as a dot, so any cell that no screen wrote, or that a later
  // screen restored, reads as '.'.
  paper();
  for (const Case& c : cases) {
    MTELA(c.screen);
    EXPECT_EQ(shell::shellState().ALJ[static_cast<size_t>(c.screen)], c.top);
    EXPECT_EQ(shell::shellState().ACJ[static_cast<size_t>(c.screen)], c.left);
  }
  // Screen 7 is the last drawn: nothing of the wider screens before it is left.
  EXPECT_EQ(text(3, 0, 80), std::string(80, '.'));
  // Row 12 left of column 9 and right of column 70 lies outside screen 7's frame, whose
  // bottom-right corner is at row 20, column 70.
  EXPECT_EQ(text(12, 0, 9), std::string(9, '.'));
  EXPECT_EQ(text(12, 71, 9), std::string(9, '.'));
  // 0x07 is the attribute the paper leaves, not one of the fixture's colours.
  EXPECT_EQ(attr(21, 9), 0x07) << "row 21 is in the window but not written";
}

// Screen 2's window covers columns 20 to 61 and rows 2 to 20. After screen 1 and then screen 2 are
// drawn, every cell outside that window reads as paper again, so screen 1's wider drawing leaves
// nothing behind.
TEST_F(LayoutTest, ScreenTwoLeavesTheScreenOutsideItsWindowAsItWasBeforeTheScreens) {
  paper();
  MTELA(1);
  MTELA(2);
  for (int r = 0; r < 25; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(text(r, 0, 20), std::string(20, '.'));
    EXPECT_EQ(text(r, 62, 18), std::string(18, '.'));
  }
  EXPECT_EQ(text(1, 20, 42), std::string(42, '.')) << "above the window";
  EXPECT_EQ(text(2, 20, 42), "┌──────────┬ (3) RECEITAS E DESPESAS    ─┐"_cp);
  EXPECT_EQ(text(20, 20, 42), "└──────────┴──────────────┴──────────────┘"_cp);
  EXPECT_EQ(text(21, 20, 42), std::string(42, '.')) << "below the last row it writes";
  // Column 20 is the window's left frame, drawn in COR_TEL2.
  EXPECT_EQ(attr(3, 20), kTel2);
}

// The label at row 3, column 21 of screen 2 follows SO_TOTAL as it stands at each MTELA, and is
// written in the window's first colour. Abroad, screen 3 copies CVALDOLAR into its row 7 text,
// after "item 02x".
TEST_F(LayoutTest, TheMonthlyLabelAndTheDollarRateAreTakenWhenTheScreenIsDrawn) {
  declarationState().SO_TOTAL = true;
  MTELA(2);
  EXPECT_EQ(text(3, 21, 10), "Só Totais "_cp);
  declarationState().SO_TOTAL = false;
  MTELA(2);
  EXPECT_EQ(text(3, 21, 10), " L. Caixa ");
  EXPECT_EQ(attr(3, 21), kTel1);

  setAbroad(true);
  shell::shellState().CVALDOLAR = "2.4150";
  MTELA(3);
  EXPECT_EQ(text(7, 6, 34), "Resultado I em R$ (item 02x2.4150)");
}

// The bar's text is 20 columns of menu names, then the taxpayer's name cut to 40 columns (columns
// 20 to 59), a blank, and Tempo from column 61. The hot letters I, H and T sit at columns 0, 10
// and 61.
TEST_F(LayoutTest, TopBarNamesTheTaxpayerAndShowsTheWorkingTime) {
  declarationState().NOMECONTR = "MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA DA COSTA";
  paper();
  MTELA2(4);
  EXPECT_EQ(text(0, 0, 66), "Indice    Help      MARIA APARECIDA DOS SANTOS OLIVEIRA FERR Tempo");
  // The window's first colour is COR_TEL2: the hot letters; the rest COR_TEL1.
  for (int c : {0, 10, 61}) EXPECT_EQ(attr(0, c), kTel2) << c;
  for (int c : {1, 11, 20, 62, 79}) EXPECT_EQ(attr(0, c), kTel1) << c;
  EXPECT_EQ(text(1, 0, 80), std::string(80, '.')) << "the bar is one row";

  struct Case {
    double seconds;
    bool paused;
    std::string shown;
  };
  // writeClock turns TEMGAST seconds into days, hours and whole minutes, dropping leftover
  // seconds. So 3900 s is 1 h 5 min, and 90059 s (1 day, 1 h, 0 min, 59 s) shows as 01D01h00m.
  // SEMHORA switches On to Off.
  const Case cases[] = {
      {0, false, "00D00h00m On "},
      {3900, false, "00D01h05m On "},
      {90000 + 59, true, "01D01h00m Off"},
  };
  for (const Case& c : cases) {
    // writeClock reads both values at each call; the bar drawn once above is not drawn again
    // between cases.
    declarationState().TEMGAST = c.seconds;
    shell::shellState().SEMHORA = c.paused;
    writeClock();
    EXPECT_EQ(text(0, 67, 13), c.shown);
    EXPECT_EQ(attr(0, 67), 0x1F) << "COR_2_CLI, W+/B";
  }
}

// MTELAVER opens a bar's pull-down and stores its number in NTA: 1 for the index, 2 for help. The
// index box spans columns 0 to 38 from row 1. Its title Indice at columns 2 to 7 is in COR_ESCOL
// and the frame after it in COR_TEL2. A shadow in COR_TEL3 lies at columns 39 and 40 and along row
// 11.
TEST_F(LayoutTest, IndexAndHelpBarsAreShadowedAndTheirTitleStandsOut) {
  paper();
  MTELAVER(1);
  EXPECT_EQ(shell::shellState().NTA, 1);
  EXPECT_EQ(text(1, 0, 39), "┌ Indice ─────────────────────────────┐"_cp);
  EXPECT_EQ(text(9, 0, 39), "│Encerra Declaraçäo              (ESC)│"_cp);
  for (int c = 2; c < 8; ++c) EXPECT_EQ(attr(1, c), kEscol) << c;
  EXPECT_EQ(attr(1, 8), kTel2);
  EXPECT_EQ(attr(3, 1), kTel1);
  EXPECT_EQ(text(5, 39, 2), "░░"_cp) << "shadow right of the box";
  EXPECT_EQ(attr(5, 39), kTel3);
  EXPECT_EQ(text(11, 1, 4), "░░░░"_cp) << "shadow under the box";
  FECHAJAN(kBarWindow);
  // Closing the bar window restores the paper across the box and its two shadow columns.
  EXPECT_EQ(text(1, 0, 41), std::string(41, '.'));

  MTELAVER(2);
  EXPECT_EQ(shell::shellState().NTA, 2);
  // The help box starts at column 10, under Help in the top bar, with its title at columns 12 to
  // 15.
  EXPECT_EQ(text(1, 10, 10), "┌ Help ──┐"_cp);
  EXPECT_EQ(text(5, 10, 10), "│Funçöes │"_cp);
  for (int c = 12; c < 16; ++c) EXPECT_EQ(attr(1, c), kEscol) << c;
  EXPECT_EQ(attr(1, 16), kTel2);
}

// MTELA2(8) places the converter relative to the cursor and records its corner in ALJA and ACJA.
// Up to row 17 its top is the row under the cursor; from row 18 on it is six rows above (18 gives
// 12, 24 gives 18). Its left edge is 20 columns left of the cursor, stopping at 0, so cursor
// column 5 gives 0.
TEST_F(LayoutTest, ConverterOpensNextToTheCursorAboveItNearTheBottom) {
  struct Case {
    int cursorRow, cursorCol, top, left;
  };
  const Case cases[] = {
      // Below the cursor up to row 17, 20 columns to its left.
      {8, 63, 9, 43},
      {17, 21, 18, 1},
      // From row 18 on, above it.
      {18, 63, 12, 43},
      // Near the left edge it starts at column 0.
      {24, 5, 18, 0},
      {3, 20, 4, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh paper and closes the converter at its end, so boxes from
    // different cases do not overlap.
    paper();
    console().gotoRC(c.cursorRow, c.cursorCol);
    MTELA2(8);
    SCOPED_TRACE(std::to_string(c.cursorRow) + "," + std::to_string(c.cursorCol));
    EXPECT_EQ(shell::shellState().ALJA[8], c.top);
    EXPECT_EQ(shell::shellState().ACJA[8], c.left);
    // The box is 22 columns wide and five rows high, from top to top + 4.
    EXPECT_EQ(text(c.top, c.left, 22), "┌────────────────────┐"_cp);
    EXPECT_EQ(text(c.top + 3, c.left, 22), "│ Mês                │"_cp);
    EXPECT_EQ(text(c.top + 4, c.left, 22), "└────────────────────┘"_cp);
    EXPECT_EQ(attr(c.top + 1, c.left + 2), kTel2) << "the converter's first colour is COR_TEL2";
    EXPECT_EQ(attr(c.top, c.left), kTel1);
    FECHAJAN(kConverterWindow);
  }
  // MTELA2(7) opens the conversion table, whose frame runs from row 5, column 10 to row 21, column
  // 48.
  MTELA2(7);
  EXPECT_EQ(shell::shellState().NTA, 7);
  EXPECT_EQ(text(5, 10, 1), "┌"_cp) << "the conversion table's frame";
  EXPECT_EQ(text(21, 48, 1), "┘"_cp);
}

// MTELA3 draws the taxpayer box as window 3 with its corner at row 16, column 4; MOSTR_PAG(0) then
// fills it from the state.
TEST_F(LayoutTest, TaxpayerBoxShowsTheTaxpayerAndTheDirectories) {
  paper();
  MTELA3();
  EXPECT_EQ(declarationState().NT, 3);
  EXPECT_EQ(shell::shellState().ALJ[3], 16);
  EXPECT_EQ(shell::shellState().ACJ[3], 4);
  EXPECT_EQ(text(16, 4, 25), "┌─ C P F ────────┬─ Nome "_cp);
  EXPECT_EQ(attr(16, 7), kTel2);
  EXPECT_EQ(text(19, 5, 16), "Diretório atual:"_cp);
  EXPECT_EQ(attr(19, 5), kTel1);

  DeclarationState& d = declarationState();
  d.CPF = "12345678909";
  d.NOMECONTR = "JOSE DA SILVA";
  d.DIRDOVU = "C:\\DO2009\\DADOS";
  data::dataState().LOCARQ = "C:\\ZEL2009\\DADOS\\";
  MOSTR_PAG(0);
  // The 11 CPF digits show as ###.###.###-##. The name and the two directories are each followed
  // by a blank cell, and the right frame at column 75 stays in place.
  EXPECT_EQ(text(17, 6, 14), "123.456.789-09");
  EXPECT_EQ(text(17, 22, 14), "JOSE DA SILVA ");
  EXPECT_EQ(text(19, 22, 18), "C:\\ZEL2009\\DADOS\\ ");
  EXPECT_EQ(text(21, 22, 16), "C:\\DO2009\\DADOS ");
  EXPECT_EQ(text(17, 75, 1), "│"_cp);
  EXPECT_EQ(attr(17, 22), kTel1);
}

// A one-row REG.DBF in memory is opened in area 9 under the alias ZEL909. MOSTR_PAG(1) shows that
// row's CPF unless LRECUPERA is set. With recovery, or with mode 0 or 2, it shows the
// declaration's own CPF.
TEST_F(LayoutTest, TaxpayerBoxTakesTheRegisterRowUnlessRecovering) {
  auto env = db::makeMemEnv();
  ASSERT_TRUE(
      db::Table::create(*env, "REG.DBF", {{"CPF", 'C', 11, 0}, {"NOMECONTR", 'C', 47, 0}}).ok());
  auto t = db::Table::open(*env, "REG.DBF", db::OpenMode::kShared);
  ASSERT_TRUE(t.ok());
  ASSERT_TRUE((*t)->appendBlank().ok());
  ASSERT_TRUE((*t)->put("CPF", Value("98765432100")).ok());
  ASSERT_TRUE((*t)->put("NOMECONTR", Value("ANA DO REGISTRO")).ok());
  data::selectArea("9");
  data::useInCurrentArea(std::move(*t), "ZEL909");

  struct Case {
    int mode;
    bool recovering;
    std::string cpf;
  };
  const Case cases[] = {
      {1, false, "987.654.321-00"},
      {1, true, "111.222.333-96"},
      {0, false, "111.222.333-96"},
      {2, false, "111.222.333-96"},
  };
  for (const Case& c : cases) {
    // The declaration's CPF is set again before each case, so every case starts from the same
    // value whatever an earlier MOSTR_PAG did.
    declarationState().CPF = "11122233396";
    shell::shellState().LRECUPERA = c.recovering;
    // Area 1 is current at each call, so the register row is found while its table sits in another
    // area.
    data::selectArea("1");
    MOSTR_PAG(c.mode);
    EXPECT_EQ(text(17, 6, 14), c.cpf) << c.mode << c.recovering;
  }
  EXPECT_EQ(text(17, 22, 15), "ANA DO REGISTRO");
  // The areas are closed so that the open register does not reach later tests.
  data::closeAllAreas();
}

}  // namespace
}  // namespace zel::declaration
