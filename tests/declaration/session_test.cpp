// The declaration commands from the taxpayer prompt to the close of a
// declaration, through the whole program on a headless console.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/sys/cp850.h"
#include "screen/calculator.h"
#include "session_fixture.h"

namespace zel::declaration {
namespace {

constexpr int kCtrlY = 25;  // blanks the field from the cursor on

class Session : public SessionTest {
 protected:
  // Opens the declaration of `c` with command `menuKey` (Alt+B or Alt+E).
  void open(const std::string& c, int menuKey = key::kAltB) {
    script({menuKey});
    type(c);
  }
  // The name on screen 1 is replaced by `name` (the cursor goes on to the
  // status code).
  void rename(const std::string& name) {
    script({kCtrlY});
    type(name);
    script({key::kEnter});
  }
  // The prompt is left and the program ends.
  void leave() { script({key::kEsc, key::kAltT}); }

  static std::string at(const std::string& snap, int row, int col, size_t len) {
    return line(snap, row).substr(static_cast<size_t>(col), len);
  }
};

TEST_F(Session, RegisteredCpfOpensScreenOneWithItsNameForEitherActivity) {
  const std::string a = cpf("111444777");
  addTaxpayer(a, "MARIA DA SILVA");
  struct Case {
    int menuKey;
    std::string activity;
  };
  for (const Case& c : {Case{key::kAltB, "Brasil"}, Case{key::kAltE, "Exterior"}}) {
    snaps.clear();
    open(a, c.menuKey);
    script({kSnap});
    endWith('I');
    script({kSnap});
    leave();
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(snaps.size(), 2u) << c.activity;
    EXPECT_EQ(at(snaps[0], 3, 8, 14), shown(a)) << c.activity;
    EXPECT_EQ(at(snaps[0], 3, 26, 14), "MARIA DA SILVA") << c.activity;
    EXPECT_NE(line(snaps[0], 4).find("Atividade Rural exercida no " + c.activity), std::string::npos)
        << c.activity;
    // Back at the prompt, on the taxpayer just closed, with the keys' legend.
    EXPECT_EQ(at(snaps[1], 17, 6, 14), shown(a)) << c.activity;
    EXPECT_EQ(at(snaps[1], 17, 22, 14), "MARIA DA SILVA") << c.activity;
    EXPECT_NE(line(snaps[1], 24).find(
                  "F1 CPF F2 Nome F3 Status F4 Ultima declaraçäo F7 Pastas F11 Pendências"_cp),
              std::string::npos)
        << c.activity;
  }
}

TEST_F(Session, PgDnAndPgUpStepThroughTheRegisterInCpfOrder) {
  const std::string a = cpf("111111111"), b = cpf("222222222"), c = cpf("333333333");
  // Stored out of CPF order, so that record order would show another sequence.
  addTaxpayer(c, "CARLOS");
  addTaxpayer(a, "ANA");
  addTaxpayer(b, "BRUNO");
  script({key::kAltB, key::kPgUp, key::kPgUp, key::kPgUp, key::kPgUp, kSnap, key::kPgDn, kSnap,
          key::kPgDn, key::kPgDn, kSnap});
  leave();
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(at(snaps[0], 17, 6, 14), shown(a));  // PgUp stops at the first
  EXPECT_EQ(at(snaps[0], 17, 22, 3), "ANA");
  EXPECT_EQ(at(snaps[1], 17, 6, 14), shown(b));
  EXPECT_EQ(at(snaps[1], 17, 22, 5), "BRUNO");
  EXPECT_EQ(at(snaps[2], 17, 6, 14), shown(c));  // PgDn stops at the last
  EXPECT_EQ(at(snaps[2], 17, 22, 6), "CARLOS");
}

TEST_F(Session, EmptyCpfSearchesByName) {
  const std::string a = cpf("111444777"), b = cpf("222555888");
  addTaxpayer(a, "ZULMIRA");
  addTaxpayer(b, "ANTONIO");
  script({key::kAltB, kCtrlY, key::kEnter});
  type("ANTONIO");
  // Enter ends the name; a second one takes the nearest row should the list open.
  script({key::kEnter, key::kEnter, kSnap});
  endWith('I');
  leave();
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(at(snaps[0], 3, 8, 14), shown(b));
  EXPECT_EQ(at(snaps[0], 3, 26, 7), "ANTONIO");
}

TEST_F(Session, CpfOnlyInAnotherDirectoryMakesThatDirectoryCurrent) {
  namespace fs = std::filesystem;
  const std::string other = root + "/outra";
  fs::create_directory(other);
  // A directory with the tables made, as the first one has them: making
  // them would drop what was typed ahead.
  for (const auto& f : fs::directory_iterator(root + "/prog")) {
    const std::string name = f.path().filename().string();
    if (name.rfind("ZEL", 0) == 0) fs::copy_file(f.path(), other + "/" + name);
  }
  const std::string x = cpf("987654321");
  addTaxpayer(other, x, "PEDRO DE FORA");
  append(root + "/prog", "DIRAR00.DBF", {},
         {{"SELEC", Value(std::string("N"))}, {"DIRETOR", Value(std::string("C:\\OUTRA"))}});

  open(x);
  script({kSnap});
  endWith('S');
  leave();
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(at(snaps[0], 3, 26, 13), "PEDRO DE FORA");
  EXPECT_EQ(trim(data::dataState().LOCARQ), "C:\\OUTRA\\");
  const auto config = rowsOf("CONFIG.DBF");
  ASSERT_FALSE(config.empty());
  EXPECT_EQ(config[0].at("ROTATIVID"), "C:\\OUTRA");
  // Saved where the taxpayer lives, not in the directory current before.
  bool there = false;
  for (const Row& r : rows(other + "/ZEL109.DBF")) there = there || r.at("CPF") == x;
  EXPECT_TRUE(there);
  for (const Row& r : rowsOf("ZEL109.DBF")) EXPECT_NE(r.at("CPF"), x);
}

TEST_F(Session, F4WithNothingToRecoverSaysSoAndThePromptGoesOn) {
  script({key::kAltB, key::kF4, kSnap, key::kEnter, kSnap});
  leave();
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_NE(snaps[0].find("Impossível recuperar o último CPF."_cp), std::string::npos);
  EXPECT_EQ(snaps[1].find("Impossível recuperar"_cp), std::string::npos);
  EXPECT_NE(line(snaps[1], 24).find("F1 CPF F2 Nome"), std::string::npos);
  EXPECT_TRUE(rowsOf("ZEL109.DBF").empty());
}

TEST_F(Session, F7MakesAnotherDirectoryOfTheListCurrent) {
  std::filesystem::create_directory(root + "/outra");
  append(root + "/prog", "DIRAR00.DBF", {},
         {{"SELEC", Value(std::string("N"))}, {"DIRETOR", Value(std::string("C:\\OUTRA"))}});
  // The list opens on the directory in use, the first row; the second is chosen.
  script({key::kAltB, key::kF7, key::kDown, key::kEnter});
  // Its register is made there first.
  later({kSnap, key::kEsc, key::kAltT});
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(at(snaps[0], 19, 22, 9), "C:\\OUTRA\\");
  const auto config = rowsOf("CONFIG.DBF");
  ASSERT_FALSE(config.empty());
  EXPECT_EQ(config[0].at("ROTATIVID"), "C:\\OUTRA");
}

TEST_F(Session, CpfFoundNowhereNotRegisteredEndsTheCommandAndCreatesNothing) {
  const std::string z = cpf("555666777");
  const size_t before = rowsOf("ZEL909.DBF").size();
  open(z);
  script({kSnap, 'N', key::kAltT});
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].find(" Esse Contribuinte näo está cadastrado  "_cp), std::string::npos);
  EXPECT_NE(snaps[0].find("em nenhuma das Pastas indicadas. Inclui?"_cp), std::string::npos);
  EXPECT_EQ(rowsOf("ZEL909.DBF").size(), before);
  EXPECT_TRUE(rowsOf("ZEL109.DBF").empty());
}

TEST_F(Session, CpfFoundNowhereRegisteredStartsANewTaxpayer) {
  const std::string z = cpf("555666777");
  open(z);
  script({'S', kSnap});
  rename("NOVO CONTRIBUINTE");
  endWith('S');
  leave();
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 1u);
  // A new taxpayer: his CPF, a blank name and the first status code.
  EXPECT_EQ(at(snaps[0], 3, 8, 14), shown(z));
  EXPECT_EQ(at(snaps[0], 3, 26, 47), std::string(47, ' '));
  EXPECT_EQ(at(snaps[0], 4, 6, 2), " 2");
  EXPECT_EQ(nameOf(z), "NOVO CONTRIBUINTE");
}

TEST_F(Session, IgnoreKeepsTheStoredTablesAndTheEditingKeysDoNothingAtThePrompt) {
  const std::string a = cpf("111444777");
  addTaxpayer(a, "MARIA");
  open(a);
  rename("JOANA");
  endWith('I');
  // At the prompt: the save, the screen keys, the index and the help bar.
  script({key::kAltW, key::kF5, key::kF6, key::kAltI, key::kAltH, key::kAltS, kSnap});
  leave();
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(nameOf(a), "MARIA");
  EXPECT_TRUE(rowsOf("ZEL109.DBF").empty());
  ASSERT_EQ(snaps.size(), 1u);
  // Still the prompt, with no bar or box over it.
  EXPECT_EQ(at(snaps[0], 17, 6, 14), shown(a));
  EXPECT_EQ(snaps[0].find("ndice"), std::string::npos);
  EXPECT_EQ(snaps[0].find("calculadora"), std::string::npos);
}

TEST_F(Session, EndDialogEscapeGoesOnWithTheSameScreen) {
  const std::string a = cpf("111444777");
  addTaxpayer(a, "MARIA");
  open(a);
  script({key::kAltI, 'E', key::kEsc, kSnap});
  endWith('I');
  leave();
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(line(snaps[0], 1).find("(1) IDENTIFICAÇÄO"_cp), std::string::npos);
  EXPECT_EQ(at(snaps[0], 3, 26, 5), "MARIA");
  EXPECT_EQ(snaps[0].find("Termina"), std::string::npos);
}

TEST_F(Session, SimSavesAndThePromptProposesTheSameCpf) {
  const std::string a = cpf("111444777"), b = cpf("222555888");
  addTaxpayer(a, "MARIA");
  addTaxpayer(b, "BRUNO");
  open(a);
  rename("JOANA");
  endWith('S');
  script({kSnap});
  leave();
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(nameOf(a), "JOANA");
  EXPECT_EQ(nameOf(b), "BRUNO");
  const auto summaries = rowsOf("ZEL109.DBF");
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_EQ(summaries[0].at("CPF"), a);
  EXPECT_EQ(summaries[0].at("ATV_EXTER"), "");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(at(snaps[0], 17, 6, 14), shown(a));
  EXPECT_EQ(at(snaps[0], 17, 22, 5), "JOANA");
  EXPECT_EQ(shellState().ULT_CPF, a);
}

TEST_F(Session, ComputedValuesAreShownWhereTheirScreensHaveThem) {
  const std::string a = cpf("111444777");
  addTaxpayer(a, "MARIA");
  open(a);
  // Screen 3: the option letter as it is, lines 09 and 10 typed.
  script({key::kF3, key::kEnter});
  type("1000");
  script({key::kEnter});
  type("300");
  script({key::kEnter, kSnap, key::kF4});
  // Screen 4: an initial stock of cattle, then 4 head bought.
  type("10");
  script({key::kEnter});
  type("4");
  script({key::kEnter, kSnap});
  endWith('I');
  leave();
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(snaps.size(), 2u);
  // Line 10 of box 6: (03 + 09) - (10 + taxable result) = 1.000 - 300.
  EXPECT_EQ(at(snaps[0], 19, 63, 14), "        700,00");
  EXPECT_EQ(at(snaps[1], 10, 71, 7), "     14");
}

// F12 and Alt S in the end dialog open neither the help nor the calculator
// over it; and each declaration starts with the calculator's memory empty
// and its window at row 5, column 10.
TEST_F(Session, TheEndDialogKeepsF12AndAltSQuietAndEachDeclarationResetsTheCalculator) {
  const std::string a = cpf("111444777");
  addTaxpayer(a, "MARIA");
  CalculatorState& calc = calculatorState();
  calc.MEMO.value = 7;
  calc.LCAL = 9;
  calc.CCAL = 30;
  CalculatorState seen;
  probe = [&] { seen = calculatorState(); };
  open(a);
  // The dialog empties the keyboard when it opens.
  script({kProbe, key::kAltI, 'E'});
  later({key::kF12, key::kAltS, kSnap, 'I', key::kEsc, key::kAltT});
  ASSERT_EQ(run(), 0);
  EXPECT_DOUBLE_EQ(seen.MEMO.value, 0);
  EXPECT_EQ(seen.LCAL, 5);
  EXPECT_EQ(seen.CCAL, 10);
  // A calculator would have read the snapshot key itself.
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].find("Termina  a  Declara"), std::string::npos);
  EXPECT_EQ(snaps[0].find("H E L P"), std::string::npos);
}

TEST_F(Session, TimedSaveRunsWhenAScreenEndsPastTheIntervalAndNeverAfterIgnore) {
  // DEFINE as made: a timed save every 15 minutes.
  probe = [this] { manualClock().advanceMs(16 * 60 * 1000); };
  struct Case {
    std::string base;
    std::vector<int> keys;  // after the name was changed
    bool saves;
    const char* what;
  };
  const Case cases[] = {
      {"111111111", {kProbe, key::kF3}, true, "screen left past the interval"},
      {"222222222", {key::kF3}, false, "screen left within the interval"},
      {"333333333", {kProbe}, false, "ignored past the interval"},
  };
  for (const Case& c : cases) {
    const std::string taxpayer = cpf(c.base);
    addTaxpayer(taxpayer, "MARIA");
    open(taxpayer);
    rename("JOANA");
    for (int k : c.keys) script({k});
    // A save ends with the hand-over's alert: DO2009 does not have him.
    if (c.saves) later({key::kEnter});
    later({key::kAltI, 'E', 'I', key::kEsc, key::kAltT});
    ASSERT_EQ(run(), 0) << c.what;
    EXPECT_EQ(nameOf(taxpayer), c.saves ? "JOANA" : "MARIA") << c.what;
  }
}

}  // namespace
}  // namespace zel::declaration
