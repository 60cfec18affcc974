// The fields of the declaration screens: what they read into, their checks,
// the values they have recomputed, and what each screen's entry starts with.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "declaration/help_lines.h"
#include "declaration/screen_fields.h"
#include "declaration/screen_layouts.h"
#include "platform/db/table.h"
#include "screen_fixture.h"

namespace zel::declaration {
namespace {

using namespace zel::key;

// Adds nothing to ScreenTest; each test drives a screen's form with scripted keys and then checks
// the working values, the text on screen and the log of recompute calls.
class FieldsTest : public ScreenTest {};

TEST_F(FieldsTest, LivestockCountsAreReadRowByRowIntoTheirSpeciesAndColumn) {
  // Twenty-five counts, 1 to 25, each ended by Enter, fill five species rows of five columns left
  // to right and then top to bottom.
  for (int n = 1; n <= 25; ++n) {
    type(std::to_string(n));
    script({kEnter});
  }
  const ReadResult r = readScreenForm(4);
  EXPECT_EQ(r.lastKey, kEnter) << "Enter on the last count ends the form";

  // The species rows are on screen rows 10 to 18, two apart.
  const std::string_view species[] = {"B", "S", "C", "A", "V1"};
  const int rows[] = {10, 12, 14, 16, 18};
  std::vector<Recomputed> expected;
  int n = 1;
  for (int s = 0; s < 5; ++s) {
    for (int c = 1; c <= 5; ++c, ++n) {
      const std::string name = "I7_" + std::to_string(c) + std::string(species[s]);
      EXPECT_EQ(workingValue(name).number(), n) << name;
      // Column c starts at 31 + 8(c - 1). For example, n = 8 falls in species S, column 3, so it
      // is read into I7_3S and shown at row 12, column 47, seven wide.
      EXPECT_EQ(text(rows[s], 31 + 8 * (c - 1), 7), transform(Value(n), "@Ez 999,999")) << name;
      // Each count's recompute gets its name without the I7_ prefix, such as 3S, at the herd
      // moment, in the order typed.
      expected.push_back({Moment::kHerdField, name.substr(3)});
    }
  }
  EXPECT_EQ(recomputed, expected);
  EXPECT_EQ(workingValue("I7_1V2").number(), 0) << "the second other row has no field";
}

TEST_F(FieldsTest, ARefusedLivestockCountKeepsTheCursorUntilItIsLowered) {
  // Refuses key 4B whenever I7_4B is positive and accepts every other key; every call is still
  // logged.
  screenHooks().recompute = [this](Moment m, std::string_view key) {
    recomputed.push_back({m, std::string(key)});
    return !(key == "4B" && workingValue("I7_4B").number() > 0);
  };
  // Three Enters pass the first three columns of the B row, so the 10 goes into column 4, which
  // the hook refuses.
  script({kEnter, kEnter, kEnter});
  type("10");
  // kSnap records the screen while the refusal shows, and the following Enter leaves the cursor on
  // column 4.
  script({kEnter, kSnap, kEnter});
  // A 0 is accepted, so the 2 lands in column 5 and Esc then ends the form.
  type("0");
  script({kEnter});
  type("2");
  script({kEnter, kEsc});
  readScreenForm(4);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(shows(snaps[0], "Atençäo !!! Estoque Final negativo"_cp));
  EXPECT_EQ(workingValue("I7_4B").number(), 0);
  EXPECT_EQ(workingValue("I7_5B").number(), 2) << "once accepted the cursor went on to sales";
  int tries = 0;
  for (const Recomputed& r : recomputed) tries += r.key == "4B";
  // Two recompute calls for 4B: the refused 10 and the accepted 0.
  EXPECT_EQ(tries, 2);
}

TEST(Erro, NegativeStocksAreRefused) {
  // The message box needs a console: the refusal reads a key.
  auto old = setConsole(std::make_unique<Console>(std::make_unique<HeadlessBackend>()));
  console().setSilent(true);
  // Only a negative value is refused: -1 gives false, while 0 and 7 give true.
  EXPECT_FALSE(ERRO(-1));
  EXPECT_TRUE(ERRO(0));
  EXPECT_TRUE(ERRO(7));
  setConsole(std::move(old));
}

TEST_F(FieldsTest, TheOptionLetterBecomesSOrN) {
  struct Case {
    char typed;
    std::string stored;
  };
  // Only n and N store N; every other character, including x, 7 and a space, stores S.
  const Case cases[] = {{'x', "S"}, {'s', "S"}, {'S', "S"}, {'n', "N"},
                        {'N', "N"}, {'7', "S"}, {' ', "S"}};
  for (const Case& c : cases) {
    restart();
    // OPTA starts at N, so any S stored shows that the typed letter changed it.
    declarationState().OPTA = "N";
    keys->push(static_cast<unsigned char>(c.typed));
    script({kEsc});
    readScreenForm(3);
    EXPECT_EQ(declarationState().OPTA, c.stored) << c.typed;
    // The stored letter is echoed at row 10, column 56.
    EXPECT_EQ(text(10, 56, 1), c.stored) << c.typed;
    // Exactly one recompute per case, at the option moment.
    EXPECT_EQ(moments(), std::vector<Moment>{Moment::kOption}) << c.typed;
  }
}

TEST_F(FieldsTest, LineFourIsEnteredOnlyWhenTheDeclarationIsNotSimplified) {
  struct Case {
    std::string optaAnt;
    double line04;
    Moment firstRecomputed;
  };
  const Case cases[] = {{"N", 5000, Moment::kResultBox}, {"S", 0, Moment::kOption}};
  for (const Case& c : cases) {
    restart();
    declarationState().OPTA_ANT = c.optaAnt;
    type("5000");
    script({kEnter, kEsc});
    readScreenForm(3);
    EXPECT_EQ(declarationState().I4_04, c.line04) << c.optaAnt;
    ASSERT_FALSE(recomputed.empty());
    EXPECT_EQ(recomputed.front().moment, c.firstRecomputed) << c.optaAnt;
  }
}

TEST_F(FieldsTest, LinesNineAndTenRecomputeWhatTheyChange) {
  declarationState().I5_09 = 1;
  script({kEnter});  // the option letter as it is
  type("1000");
  script({kEnter});
  type("500");
  script({kEnter, kEsc});
  readScreenForm(3);
  EXPECT_EQ(declarationState().I5_09, 1000);
  EXPECT_EQ(declarationState().I5_10, 500);
  EXPECT_EQ(moments(), (std::vector<Moment>{Moment::kOption, Moment::kResultBox, Moment::kLine10}));
  EXPECT_EQ(text(15, 63, 14), "      1.000,00");
}

TEST_F(FieldsTest, EachScreenStartsWithItsRecomputationAndHelpLine) {
  struct Case {
    int screen;
    bool abroad;
    bool soTotal;
    std::vector<Moment> first;
    std::string_view help;
  };
  const Case cases[] = {
      {1, false, true, {}, " Enter ou PgDn = Muda p/imóveis | Alt I=Indice | Alt H= Help"_cp},
      {1, true, true, {Moment::kPropertyTotals}, " Enter ou PgDn = Muda p/imóveis"_cp},
      {2,
       false,
       true,
       {Moment::kMonthlyTotals},
       "Alt A muda p/L. Caixa <TAB/SHFT+TAB>Avança/Volta Pag "_cp},
      {2, false, false, {Moment::kMonthlyTotals}, "Alt A muda p/Só Totais<TAB"_cp},
      {3,
       false,
       true,
       {Moment::kResultBox, Moment::kResultBox, Moment::kOption},
       "<ESC>Fim | <TAB>Rebanho | <Alt_U>Calc. Dolar"},
      {4,
       false,
       true,
       {Moment::kHerdStocks},
       "<ESC>Fim | <TAB/PgDn>Bens | <SHIFT+TAB/PgUp>Volta Pag"},
      {5,
       false,
       true,
       {},
       "<ESC>Fim|<TAB>Dividas|Alt F5=Tela auxiliar|<Alt U>Calc.Dolar|<Alt_I>Indice"},
      {6,
       false,
       true,
       {Moment::kDebtTotals},
       "<ESC>Fim|<TAB>Local|<SHIFT+TAB>Bens|Alt F5=Tela Auxiliar"},
      {7, false, true, {}, "Anote as informaçöes que julgar importante sobre essa declaraçäo"_cp},
  };
  for (const Case& c : cases) {
    restart();
    setAbroad(c.abroad);
    declarationState().SO_TOTAL = c.soTotal;
    MTELA(c.screen);
    GTELA(c.screen);  // the keys run out: Esc leaves boxes, forms and lists
    SCOPED_TRACE(c.screen);
    std::vector<Moment> got = moments();
    // Only the first moments are compared, cut to the expected count; an empty expectation is
    // instead checked in full below.
    got.resize(std::min(got.size(), c.first.size()));
    EXPECT_EQ(got, c.first);
    if (c.first.empty()) {
      EXPECT_TRUE(moments().empty());
    }
    // The help line is searched for anywhere on row 24, so centring does not matter here.
    EXPECT_NE(console().screen().rowText(24).find(c.help), std::string::npos)
        << console().screen().rowText(24);
    // The last key recorded is the Esc that ended the screen.
    EXPECT_EQ(shell::shellState().ULTTECLA, kEsc);
  }
}

TEST(HelpLines, TextsAndTheirPlace) {
  resetDeclarationState();
  EXPECT_EQ(helpLineText(1).substr(0, 6), " Enter");
  EXPECT_EQ(helpLineText(13),
            "Anote dados repetitivos do livro caixa - Ctrl Enter transfere a linha");
  EXPECT_EQ(helpLineText(14).substr(0, 20), "Alt F2=Tela Auxiliar");
  EXPECT_EQ(helpLineText(2).back(), ' ');
  EXPECT_EQ(helpLineText(7), "");
  EXPECT_EQ(helpLineText(99), "");

  auto old = setConsole(std::make_unique<Console>(std::make_unique<HeadlessBackend>()));
  MRODAPE(4);
  const std::string line = helpLineText(4);
  // For example, a line of 55 characters gives (80 - 55) / 2 = 12, with the half dropped.
  const int col = (80 - static_cast<int>(line.size())) / 2;  // the half column dropped
  EXPECT_EQ(console().screen().rowText(24).substr(static_cast<size_t>(col), line.size()), line);
  // Everything to the left of the centred line is spaces.
  EXPECT_EQ(console().screen().rowText(24).substr(0, static_cast<size_t>(col)),
            std::string(static_cast<size_t>(col), ' '));
  setConsole(std::move(old));
}

TEST_F(FieldsTest, ALossInASimplifiedDeclarationIsAskedAbout) {
  struct Case {
    double line03;
    std::string optaAnt;
    int answer;  // 0: not asked
    std::string kept;
  };
  const Case cases[] = {
      {-100, "S", 'S', "S"}, {-100, "S", 'N', "N"}, {-100, "S", kEsc, "N"},
      {100, "S", 0, "S"},    {0, "S", 0, "S"},      {-100, "N", 0, "N"},
  };
  for (const Case& c : cases) {
    restart();
    DeclarationState& d = declarationState();
    d.I4_03 = c.line03;
    d.OPTA_ANT = c.optaAnt;
    // An answer of 0 scripts no keys; GTELA then runs until the keys run out.
    if (c.answer) script({kSnap, c.answer});
    GTELA(3);
    SCOPED_TRACE(std::to_string(c.line03) + " " + c.optaAnt);
    EXPECT_EQ(d.OPTA_ANT, c.kept);
    if (c.answer) {
      ASSERT_EQ(snaps.size(), 1u);
      EXPECT_TRUE(shows(snaps[0], "Se mantiver a declaracao como simplificada esse prejuizo"));
      EXPECT_TRUE(shows(snaps[0], "nem o de anos anteriores poderao ser compensados. Mantem?"));
    } else {
      EXPECT_TRUE(snaps.empty());
    }
  }
}

TEST_F(FieldsTest, AfterAnsweringNaoLineFourCanBeEntered) {
  declarationState().I4_03 = -100;
  script({'N'});
  type("300");
  script({kEnter, kEsc});
  GTELA(3);
  EXPECT_EQ(declarationState().I4_04, 300);
}

TEST_F(FieldsTest, OnScreenThreePgDnAndEnterOnTheLastFieldStartTheFormAgain) {
  // PgDn on the option letter and Enter on the last field each send the form back to the letter,
  // where N and then S are typed.
  script({kPgDn});
  type("N");
  script({kEnter, kEnter});
  type("S");
  script({kEsc});
  GTELA(3);
  EXPECT_EQ(declarationState().OPTA, "S") << "the form came back to the option letter twice";
  int reads = 0;
  for (Moment m : moments()) reads += m == Moment::kOption;
  // Three reads plus three times the letter is left gives six option moments.
  EXPECT_EQ(reads, 3 + 3)
      << "once before each of the three reads, once each time the letter is left";
}

// A program directory holding the status table, on a drive C: of its own.
class StatusTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // mkdtemp fills in the XXXXXX, and canonical resolves links so that root_ is a plain absolute
    // path.
    char tmpl[] = "/tmp/zel_screens_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = std::filesystem::canonical(tmpl).string();
    std::filesystem::create_directory(root_ + "/prog");
    ::setenv("ZEL_DRIVE_C", root_.c_str(), 1);
    data::dataState().ARQDEF = "C:\\PROG\\";
    const std::string path = root_ + "/prog/STATUS.DBF";
    ASSERT_TRUE(
        db::Table::create(db::posixEnv(), path, {{"COD", 'N', 2, 0}, {"DESCRICAO", 'C', 13, 0}})
            .ok());
    auto t = db::Table::open(db::posixEnv(), path, db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    // Codes 1, 3 and 5 only; the cases below rely on 0 and 42 being absent.
    for (const auto& [code, text] :
         {std::pair{1, "Aguard. docs"}, {3, "Digitada"}, {5, "Conferida"}}) {
      ASSERT_TRUE((*t)->appendBlank().ok());
      ASSERT_TRUE((*t)->put("COD", Value(code)).ok());
      ASSERT_TRUE((*t)->put("DESCRICAO", Value(text)).ok());
    }
    ASSERT_TRUE((*t)->close().ok());
  }
  void TearDown() override {
    // The base is torn down before the variable is unset and the directory removed.
    ScreenTest::TearDown();
    ::unsetenv("ZEL_DRIVE_C");
    std::filesystem::remove_all(root_);
  }
  std::string root_;
};

TEST_F(StatusTest, ATypedCodeShowsItsDescriptionOrOpensThePickList) {
  struct Case {
    std::string typed;
    bool withPickList;
    std::optional<int> picked;
    int stored;
    std::string shown;
  };
  // 03 is found and its description shown padded to 13. 42 is not found, so the pick list opens:
  // picking 5 stores 5, and giving none keeps 42 with a blank description. 00 picks 1. Without a
  // pick list a message comes up and 42 stays.
  const Case cases[] = {
      {"03", true, std::nullopt, 3, "Digitada     "},   {"42", true, 5, 5, "Conferida    "},
      {"42", true, std::nullopt, 42, "             "},  {"00", true, 1, 1, "Aguard. docs "},
      {"42", false, std::nullopt, 42, "             "},
  };
  // Area 9 is selected so that the test can check the lookup restores it.
  data::selectArea("9");
  for (const Case& c : cases) {
    snaps.clear();
    int asked = 0;
    // Cleared every case, so a hook from an earlier case cannot answer for a case without a pick
    // list.
    screenHooks().pickStatus = nullptr;
    if (c.withPickList) {
      screenHooks().pickStatus = [&asked, &c]() {
        ++asked;
        return c.picked;
      };
    }
    // ESTATUS starts at 2, a code not in the table; Enter moves past the field before the status.
    declarationState().ESTATUS = 2;
    script({kEnter});
    type(c.typed);
    // The message box is recorded by kSnap and closed by Enter.
    if (!c.withPickList) script({kSnap, kEnter});
    readScreenForm(1);
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(declarationState().ESTATUS, c.stored);
    EXPECT_EQ(text(4, 9, 13), c.shown);
    // The pick list opens exactly once for each typed code that is not in the table, and only when
    // the hook exists.
    EXPECT_EQ(asked, c.withPickList && c.typed != "03" ? 1 : 0);
    if (!c.withPickList) {
      ASSERT_EQ(snaps.size(), 1u);
      EXPECT_TRUE(shows(snaps[0], "A lista de status ainda näo está disponível nesta versäo."_cp));
    }
  }
  EXPECT_EQ(data::currentArea(), "9") << "the area selected before the lookup";
}

TEST_F(StatusTest, ScreenOneShowsTheCpfAndTheStatusWhenItStarts) {
  DeclarationState& d = declarationState();
  d.CPF = "12345678909";
  d.ESTATUS = 5;
  MTELA(1);
  GTELA(1);
  // The CPF is shown with dots and a dash at row 3, column 8.
  EXPECT_EQ(text(3, 8, 14), "123.456.789-09");
  EXPECT_EQ(text(4, 9, 13), "Conferida    ");
  // The code is right-aligned in two columns at row 4, column 6, with its description beside it.
  EXPECT_EQ(text(4, 6, 2), " 5");
}

}  // namespace
}  // namespace zel::declaration
