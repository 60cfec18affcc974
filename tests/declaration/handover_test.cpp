/*
 * Tests the hand-over of a saved declaration into DO2009's tables: how ruralRow combines the two
 * activities, and how handOver finds the directory that holds the taxpayer and then writes its
 * contributor and rural rows. The Handover fixture builds DO2009 directories under the drive root
 * and lists them in terminal 00's directory table. It then runs handOver with recomputeBrazil and
 * a ScriptedUi, and reads the rows back as text, with numbers in cents. The failure cases prove
 * that DO2009's files are byte for byte as before, and the wait cases drive the manual clock and
 * timed keys.
 */
#include "declaration/handover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "data/areas.h"
#include "data/catalogue.h"
#include "data/wait_offering_esc.h"
#include "datastore/data_fixture.h"
#include "datastore/timed_keys_ui.h"
#include "declaration/do2009_tables.h"
#include "platform/console/console.h"
#include "platform/sys/cp850.h"
#include "support/headless_console.h"

namespace zel::declaration {
namespace {

namespace fs = std::filesystem;
using data::RecordingDataUi;

// kCpf is the taxpayer being handed over; kOther is a second taxpayer whose rows must come through
// untouched.
const std::string kCpf = "12345678909";
const std::string kOther = "98765432100";

// LOCZEL is optional so that both table shapes are built; only the holder directory of the first
// write test has it.
std::vector<db::FieldDef> contributorFields(bool withLoczel) {
  std::vector<db::FieldDef> f = {{"CPF", 'C', 11, 0},      {"NOMECONTR", 'C', 47, 0},
                                 {"ESTATUS", 'N', 2, 0},   {"TEM_USO", 'N', 6, 0},
                                 {"USAPADRAO", 'C', 1, 0}, {"NOVO", 'C', 1, 0}};
  if (withLoczel) f.push_back({"LOCZEL", 'C', 40, 0});
  return f;
}

// Amount fields are N 12,2, so rows() reports them in cents.
const std::vector<db::FieldDef> kRuralFields = {
    {"CPF", 'C', 11, 0},     {"PREJRUR", 'N', 12, 2}, {"I3_11", 'N', 12, 2},
    {"I13_06", 'N', 12, 2},  {"EMPRUR", 'N', 12, 2},  {"AMORUR", 'N', 12, 2}};

// Answers the model question as told and keeps what was shown.
class ScriptedUi : public HandoverUi {
 public:
  // When the question comes unexpectedly, ask still fails the test and then answers false.
  std::optional<bool> answer;  // nullopt: the question must not come
  // Counts every call to ask, so tests can require exactly zero or one question.
  int asked = 0;
  // Every text put on the CPF box line, in order; an intermediate save must leave it empty.
  std::vector<std::string> targets;
  // Checks that the lines are exactly keepSimplifiedQuestion, then answers as scripted.
  bool ask(const std::vector<std::string>& lines) override {
    ++asked;
    EXPECT_EQ(lines, keepSimplifiedQuestion());
    EXPECT_TRUE(answer.has_value()) << "the model question was not expected";
    return answer.value_or(false);
  }
  void showTarget(std::string_view text) override { targets.emplace_back(text); }
};

// A stand-in for the loading sequence of a declaration in Brazil without the
// 20 % option: lines 05, 07, 08 and 10 of box 6 from line 03 and the typed
// lines.
void recomputeBrazil(DeclarationState& s) {
  s.I4_05 = s.I4_03 - s.I4_04;
  s.I4_06 = s.I4_05;
  s.I4_07 = s.I4_05;
  s.I5_08 = s.OPTA_ANT == "S" ? 0 : std::max(0.0, -s.I4_07);
  s.I6_10 = std::max(0.0, (s.I4_03 + s.I5_09) - (s.I5_10 + std::max(s.I4_07, 0.0)));
}

// A Brazil declaration computed as the save leaves it before the hand-over.
DeclarationState brazil(double firstResult, double earlierLoss, const std::string& optaAnt) {
  DeclarationState s;
  s.CPF = kCpf;
  s.I4_03 = firstResult;
  s.I4_04 = earlierLoss;
  s.OPTA_ANT = optaAnt;
  recomputeBrazil(s);
  s.TRIB_BR = s.I4_07;
  s.NTRIB_BR = s.I6_10;
  s.PREJU_BR = s.I4_04;
  return s;
}

class Handover : public data::DataDirs {
 protected:
  void SetUp() override {
    DataDirs::SetUp();
    // Terminal 00, so the directory list is DIRET00.DBF, the table that listDirectories writes.
    data::dataState().NUSU = "00";
  }
  void TearDown() override {
    // Areas are closed before DataDirs tears down, so no table is left open over files about to be
    // removed.
    data::closeAllAreas();
    DataDirs::TearDown();
  }

  // The DO2009 directories of terminal 00, as DOS paths.
  void listDirectories(const std::vector<std::string>& dirs) {
    std::vector<std::vector<std::pair<std::string, Value>>> rows;
    for (const auto& d : dirs) rows.push_back({{"DIRETOR", Value(d)}});
    // One DIRETOR row per path, in the order given; the search goes through them in that order.
    makeTable(prog("DIRET00.DBF"), data::findTable(36)->fields, rows);
  }

  struct Do2009 {
    std::vector<std::vector<std::pair<std::string, Value>>> contributors;
    std::vector<std::vector<std::pair<std::string, Value>>> rural;
    bool loczel = false;
    bool contributorIndex = true;
    bool ruralTable = true;
    bool ruralIndex = true;
  };
  // A DO2009 directory `name` under the drive root; "C:\" + name.
  std::string makeDo2009(const std::string& name, const Do2009& d) {
    // Builds the contributor table and, as flagged, its CPF index, the rural table and the rural
    // index. For "do2" it returns "C:\DO2", without a trailing backslash.
    const std::string dir = root + "/" + name;
    fs::create_directory(dir);
    makeTable(dir + "/IMP0909.DBF", contributorFields(d.loczel), d.contributors);
    if (d.contributorIndex) index(dir + "/IMP0909.DBF", dir + "/IMP0909.NTX");
    if (d.ruralTable) {
      makeTable(dir + "/IMP0109.DBF", kRuralFields, d.rural);
      if (d.ruralIndex) index(dir + "/IMP0109.DBF", dir + "/IMP0109.NTX");
    }
    return "C:\\" + cp850Upper(name);
  }
  // The index is keyed on CPF, and the table is opened exclusive and then closed, so that handOver
  // can open it later.
  void index(const std::string& table, const std::string& ntx) {
    auto t = db::Table::open(db::posixEnv(), table, db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok()) << t.status();
    ASSERT_TRUE((*t)->createIndex(ntx, "CPF").ok());
    ASSERT_TRUE((*t)->close().ok());
  }

  // Every row of a table of a DO2009 directory: field -> text.
  std::vector<std::map<std::string, std::string>> rows(const std::string& name,
                                                       const std::string& table) {
    std::vector<std::map<std::string, std::string>> out;
    auto t = openHost(root + "/" + name + "/" + table + ".DBF");
    // A missing table gives no rows, so an empty result also shows that a table was never created.
    if (!t) return out;
    for (Status s = t->goTop(); s.ok() && !t->eof(); s = t->skip()) {
      std::map<std::string, std::string> r;
      for (const auto& f : t->fields()) {
        // Numbers are rounded to cents: 120.00 becomes "12000", matching cents().
        if (f.type == 'N')
          r[f.name] = std::to_string(static_cast<long long>(std::llround(t->number(f.name) * 100)));
        else
          r[f.name] = t->text(f.name);
      }
      out.push_back(r);
    }
    return out;
  }
  // The files of a directory with their bytes.
  std::map<std::string, std::string> snapshot(const std::string& name) {
    std::map<std::string, std::string> out;
    // File name mapped to the file's bytes; two snapshots that compare equal mean nothing in the
    // directory was created, changed or rebuilt.
    for (const auto& e : fs::directory_iterator(root + "/" + name))
      out[e.path().filename().string()] = bytes(e.path().string());
    return out;
  }

  // final marks the last save rather than an intermediate one, banked is the seconds to add to
  // TEM_USO, and the fixture's ScriptedUi answers any question.
  HandoverResult run(DeclarationState& s, bool final = true, double banked = 0) {
    HandoverInput in;
    in.final = final;
    in.bankedSeconds = banked;
    in.recompute = recomputeBrazil;
    return handOver(s, in, screen);
  }

  ScriptedUi screen;
};

// Amounts in cents, as rows() gives them.
std::string cents(double v) { return std::to_string(std::llround(v * 100)); }

// ---------------------------------------------------------------------------
// Combining the two activities.

TEST(RuralRow, CombinesTheActivities) {
  struct Case {
    const char* name;
    double tribEx, prejuEx, tribBr, prejuBr;
    double i13_06, prejrur;
  };
  // Traced cases: Brazil -15000 with 5000 earlier loss gives PREJRUR 10000 and I13_06 the 2000
  // earned abroad. Abroad -8000 with 3000 earlier gives 5000. Losses of -1000 and -3000 with 500
  // earlier give 3500. An activity with a positive result adds no earlier loss: the 9000 abroad is
  // ignored.
  const Case cases[] = {
      {"both taxable", 2000, 0, 10000, 0, 12000, 0},
      {"both zero", 0, 0, 0, 0, 0, 0},
      {"loss in Brazil net of earlier losses", 2000, 0, -15000, 5000, 2000, 10000},
      {"loss in Brazil all earlier losses", 2000, 0, -5000, 5000, 2000, 0},
      {"loss abroad", -8000, 3000, 4000, 1000, 4000, 5000},
      {"both losses, abroad not positive", -1000, 4000, -3000, 0, 0, 3000},
      {"both losses, both positive", -1000, 0, -3000, 500, 0, 3500},
      {"earlier losses of a taxable activity are not counted", 500, 9000, -200, 0, 500, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeclarationState s;
    s.TRIB_EX = c.tribEx;
    s.PREJU_EX = c.prejuEx;
    s.TRIB_BR = c.tribBr;
    s.PREJU_BR = c.prejuBr;
    // The non-taxable amounts, debts and payments are distinct per activity, so the sums checked
    // below can only come from adding both.
    s.NTRIB_EX = 7;
    s.NTRIB_BR = 30;
    s.DIVAD_EX = 100;
    s.DIVAD_BR = 250;
    s.DIVPG_EX = 1;
    s.DIVPG_BR = 2;
    const RuralRow r = ruralRow(s);
    EXPECT_DOUBLE_EQ(r.I13_06, c.i13_06);
    EXPECT_DOUBLE_EQ(r.PREJRUR, c.prejrur);
    // Whatever the results, I3_11 is NTRIB 7 + 30, EMPRUR is DIVAD 100 + 250 and AMORUR is DIVPG 1
    // + 2.
    EXPECT_DOUBLE_EQ(r.I3_11, 37);
    EXPECT_DOUBLE_EQ(r.EMPRUR, 350);
    EXPECT_DOUBLE_EQ(r.AMORUR, 3);
  }
}

// ---------------------------------------------------------------------------
// Writing DO2009's tables.

TEST_F(Handover, WritesBothTablesOfTheDirectoryThatHoldsTheTaxpayer) {
  Do2009 empty;
  empty.contributors = {{{"CPF", Value(kOther)}}};
  Do2009 holder;
  holder.loczel = true;
  holder.contributors = {{{"CPF", Value(kOther)}, {"TEM_USO", Value(50)}},
                         {{"CPF", Value(kCpf)}, {"TEM_USO", Value(100)}, {"USAPADRAO", Value("N")}}};
  // The first path does not exist and do1 lacks the taxpayer, so the search has to go on to the
  // third entry to find do2.
  listDirectories({"C:\\NOWHERE", makeDo2009("do1", empty), makeDo2009("do2", holder)});
  DeclarationState s = brazil(10000, 0, "S");
  s.TRIB_EX = 2000;
  s.NTRIB_EX = 300;
  s.DIVAD_BR = 400;
  s.DIVPG_EX = 50;
  // Area 9 is selected so that the test can check the hand-over puts it back as current.
  data::selectArea("9");

  const HandoverResult r = run(s, true, 75);

  EXPECT_TRUE(r.transferred);
  EXPECT_TRUE(r.timeHandedOver);
  EXPECT_EQ(s.DIRDOVU, "C:\\DO2\\");
  EXPECT_EQ(screen.targets, std::vector<std::string>{"C:\\DO2\\"});
  EXPECT_EQ(screen.asked, 0);
  EXPECT_EQ(s.OPTA_ANT, "N") << "a complete income-tax declaration";
  auto contributors = rows("do2", "IMP0909");
  ASSERT_EQ(contributors.size(), 2u);
  EXPECT_EQ(contributors[0]["TEM_USO"], cents(50)) << "another taxpayer's row is left";
  // The stored 100 seconds plus the 75 banked gives 175.
  EXPECT_EQ(contributors[1]["TEM_USO"], cents(175));
  EXPECT_EQ(contributors[1]["USAPADRAO"], "N");
  EXPECT_EQ(contributors[1]["NOVO"], "") << "NOVO belongs to simplified declarations";
  // LOCZEL is written only because this directory's table has the field.
  EXPECT_EQ(contributors[1]["LOCZEL"], "C:\\DADOS\\");
  auto rural = rows("do2", "IMP0109");
  ASSERT_EQ(rural.size(), 1u) << "the missing rural row is appended";
  EXPECT_EQ(rural[0]["CPF"], kCpf);
  // I13_06 is the Brazil result 10000 plus the 2000 taxable abroad.
  EXPECT_EQ(rural[0]["I13_06"], cents(12000));
  EXPECT_EQ(rural[0]["PREJRUR"], cents(0));
  EXPECT_EQ(rural[0]["I3_11"], cents(300 + s.NTRIB_BR));
  EXPECT_EQ(rural[0]["EMPRUR"], cents(400));
  EXPECT_EQ(rural[0]["AMORUR"], cents(50));
  EXPECT_TRUE(rows("do1", "IMP0109").empty());
  EXPECT_EQ(data::currentArea(), "9");
  // Area 8, which the hand-over uses, is closed again afterwards.
  EXPECT_EQ(data::areaTable("8"), nullptr);
}

TEST_F(Handover, UpdatesTheRuralRowInPlaceAndAddsOnlyTheTimeBanked) {
  Do2009 d;
  d.contributors = {{{"CPF", Value(kCpf)}, {"TEM_USO", Value(1000)}}};
  d.rural = {{{"CPF", Value(kOther)}, {"I13_06", Value(5.0)}},
             {{"CPF", Value(kCpf)}, {"I13_06", Value(99.0)}, {"PREJRUR", Value(1.0)}}};
  listDirectories({makeDo2009("do", d)});
  DeclarationState s = brazil(-3000, 0, "N");
  s.TEM_USO = 5000;  // the whole stored time is not handed over again

  // Two intermediate saves add 60 and then 40 to the stored 1000, giving 1100; the declaration's
  // own TEM_USO of 5000 is not added.
  ASSERT_TRUE(run(s, false, 60).transferred);
  ASSERT_TRUE(run(s, false, 40).transferred);

  auto rural = rows("do", "IMP0109");
  ASSERT_EQ(rural.size(), 2u);
  // The other taxpayer's rural row keeps its 5.00.
  EXPECT_EQ(rural[0]["I13_06"], cents(5));
  // The existing row is overwritten rather than a row appended: a loss of -3000 gives I13_06 0 and
  // PREJRUR 3000.
  EXPECT_EQ(rural[1]["I13_06"], cents(0));
  EXPECT_EQ(rural[1]["PREJRUR"], cents(3000));
  EXPECT_EQ(rows("do", "IMP0909")[0]["TEM_USO"], cents(1100));
  EXPECT_TRUE(screen.targets.empty()) << "an intermediate save leaves the CPF box";
}

TEST_F(Handover, TimeStopsAtTheLargestValueItsFieldHolds) {
  Do2009 d;
  d.contributors = {{{"CPF", Value(kCpf)}, {"TEM_USO", Value(999990)}}};
  listDirectories({makeDo2009("do", d)});
  DeclarationState s = brazil(100, 0, "N");
  // 999990 + 500 would need seven digits; the six-digit field stops at 999999.
  ASSERT_TRUE(run(s, true, 500).transferred);
  EXPECT_EQ(rows("do", "IMP0909")[0]["TEM_USO"], cents(999999));
}

// The simplified model with a loss: the question, its two answers, and
// DO2009 receiving the values recomputed after the answer.
TEST_F(Handover, ModelQuestionAnswersAreRecomputedBeforeWriting) {
  struct Case {
    const char* name;
    double firstResult, earlierLoss;
    std::string optaAnt;  // before the hand-over
    std::string usapadrao;
    std::optional<bool> answer;  // nullopt: no question
    // After:
    std::string optaAntAfter;
    double i4_04, i4_07, i5_08;
    std::string usapadraoAfter, novo;
    double i13_06, prejrur;
    bool changed;
  };
  // First case traced: 30000 less 5000 with the answer kept simplified drops the earlier loss, so
  // 04 = 0, 07 = 30000 and NOVO is N; switching keeps 04 = 5000 and 07 = 25000. The fifth case
  // asks with OPTA_ANT N, because the row's USAPADRAO is S.
  const Case cases[] = {
      {"keeps simplified: earlier loss dropped, taxable result grows", 30000, 5000, "S", "S",
       true, "S", 0, 30000, 0, "S", "N", 30000, 0, true},
      {"switches to complete: losses kept", 30000, 5000, "S", "S", false, "N", 5000, 25000, 0,
       "N", "S", 25000, 0, true},
      {"keeps simplified with a loss of the year", -10000, 5000, "S", "S", true, "S", 0, -10000,
       0, "S", "N", 0, 10000, true},
      {"switches to complete: the loss of the year is carried", -10000, 5000, "S", "S", false,
       "N", 5000, -15000, 15000, "N", "S", 0, 10000, true},
      {"carried loss alone asks too", -10000, 0, "N", "S", true, "S", 0, -10000, 0, "S", "N", 0,
       10000, true},
      {"simplified without a loss: no question", 8000, 0, "S", "S", std::nullopt, "N", 0, 8000,
       0, "S", "N", 8000, 0, true},
      {"complete model: no question", 30000, 5000, "S", "N", std::nullopt, "N", 5000, 25000, 0,
       "N", "", 25000, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from closed areas and a fresh directory, so rows from the earlier case
    // cannot be read back.
    data::closeAllAreas();
    fs::remove_all(root + "/do");
    Do2009 d;
    d.contributors = {{{"CPF", Value(kCpf)}, {"USAPADRAO", Value(c.usapadrao)}}};
    listDirectories({makeDo2009("do", d)});
    DeclarationState s = brazil(c.firstResult, c.earlierLoss, c.optaAnt);
    // A fresh ScriptedUi per case resets the count of questions and the targets shown.
    screen = ScriptedUi();
    screen.answer = c.answer;

    const HandoverResult r = run(s);

    ASSERT_TRUE(r.transferred);
    EXPECT_EQ(screen.asked, c.answer ? 1 : 0);
    EXPECT_EQ(s.OPTA_ANT, c.optaAntAfter);
    EXPECT_DOUBLE_EQ(s.I4_04, c.i4_04);
    EXPECT_DOUBLE_EQ(s.I4_07, c.i4_07);
    EXPECT_DOUBLE_EQ(s.I5_08, c.i5_08);
    EXPECT_DOUBLE_EQ(s.TRIB_BR, c.i4_07) << "the activity's summary follows the box";
    EXPECT_DOUBLE_EQ(s.PREJU_BR, c.i4_04);
    EXPECT_EQ(r.valuesChanged, c.changed);
    auto contributor = rows("do", "IMP0909").at(0);
    EXPECT_EQ(contributor["USAPADRAO"], c.usapadraoAfter);
    EXPECT_EQ(contributor["NOVO"], c.novo);
    auto rural = rows("do", "IMP0109").at(0);
    EXPECT_EQ(rural["I13_06"], cents(c.i13_06));
    EXPECT_EQ(rural["PREJRUR"], cents(c.prejrur));
  }
}

// The screen's side: the question box's answers, and the CPF box line.
TEST(HandoverScreen, AnswersAndTheCpfBoxLine) {
  test_support::HeadlessConsole hc;
  auto old = setConsole(std::move(hc.con));
  console().setSilent(true);
  // S answers yes; N and Esc (27) both answer no.
  const std::pair<int, bool> answers[] = {{'S', true}, {'N', false}, {27, false}};
  for (const auto& [k, yes] : answers) {
    SCOPED_TRACE(k);
    hc.backend->push(k);
    EXPECT_EQ(screenHandoverUi().ask(keepSimplifiedQuestion()), yes);
  }
  // The long text is shown first, so the shorter path must blank what would otherwise remain of
  // it.
  screenHandoverUi().showTarget(kNotTransferred);
  screenHandoverUi().showTarget("C:\\DO\\");
  const std::string row = console().screen().rowText(21);
  // Row 21 from column 22, 41 wide: the six characters of the path and then 35 spaces.
  EXPECT_EQ(row.substr(22, 41), "C:\\DO\\" + std::string(35, ' '))
      << "a shorter directory covers the longer text";
  setConsole(std::move(old));
}

// ---------------------------------------------------------------------------
// Not transferred: nothing is created, changed or rebuilt in DO2009.

TEST_F(Handover, NothingReachesDo2009WhenItCannotAll) {
  struct Case {
    const char* name;
    bool listed;  // the directory is in table 36
    bool holdsTaxpayer;
    bool contributorIndex, ruralTable, ruralIndex;
    std::string told;  // a line of the data UI's log that must be there
  };
  // The start of every notice about a missing DO2009 file; each case adds the file's name.
  const std::string missing = "notice: Arquivo C:\\DO\\";
  const Case cases[] = {
      {"no directory listed", false, true, true, true, true,
       "alert: " + std::string("Atençäo! O contribuinte 123.456.789-09 näo foi localizado"_cp)},
      {"taxpayer absent", true, false, true, true, true,
       "alert: " + std::string("Atençäo! O contribuinte 123.456.789-09"_cp)},
      {"contributors' index missing", true, true, false, true, true,
       missing + std::string("IMP0909.NTX näo localizado!"_cp)},
      {"rural table missing", true, true, true, false, false,
       missing + std::string("IMP0109.DBF näo localizado!"_cp)},
      {"rural index missing", true, true, true, true, false,
       missing + std::string("IMP0109.NTX näo localizado!"_cp)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data::closeAllAreas();
    fs::remove_all(root + "/do");
    ui = RecordingDataUi();
    screen = ScriptedUi();
    // The question would be answered yes if it came, so the check that asked stays 0 fails cleanly
    // instead of inside ask.
    screen.answer = true;
    Do2009 d;
    d.contributors = {{{"CPF", Value(c.holdsTaxpayer ? kCpf : kOther)},
                       {"USAPADRAO", Value("S")},
                       {"TEM_USO", Value(10)}}};
    d.contributorIndex = c.contributorIndex;
    d.ruralTable = c.ruralTable;
    d.ruralIndex = c.ruralIndex;
    const std::string dir = makeDo2009("do", d);
    // When the directory is not listed, the directory table has no rows at all.
    listDirectories(c.listed ? std::vector<std::string>{dir} : std::vector<std::string>{});
    // Taken after the directory is built and before the run, to compare with afterwards.
    const auto before = snapshot("do");
    DeclarationState s = brazil(30000, 5000, "S");
    // A previous target is set so that the test can see it replaced by kNotTransferred.
    s.DIRDOVU = "C:\\BEFORE\\";

    const HandoverResult r = run(s, true, 30);

    EXPECT_FALSE(r.transferred);
    EXPECT_FALSE(r.timeHandedOver);
    EXPECT_FALSE(r.valuesChanged);
    EXPECT_EQ(snapshot("do"), before) << "DO2009's files are as they were";
    EXPECT_EQ(s.DIRDOVU, kNotTransferred);
    EXPECT_EQ(screen.targets.back(), kNotTransferred);
    EXPECT_EQ(screen.asked, 0) << "no question when nothing can be written";
    EXPECT_DOUBLE_EQ(s.I4_04, 5000);
    EXPECT_EQ(s.OPTA_ANT, "S");
    // rfind from position 0 tests whether the log line starts with the expected text.
    bool told = std::any_of(ui.log.begin(), ui.log.end(),
                            [&](const std::string& l) { return l.rfind(c.told, 0) == 0; });
    EXPECT_TRUE(told) << c.told;
    EXPECT_EQ(data::areaTable("8"), nullptr);
  }
}

TEST_F(Handover, AnIntermediateSaveSaysNotTransferredOnTheMessageLine) {
  // An empty list, so the taxpayer cannot be found anywhere.
  listDirectories({});
  DeclarationState s = brazil(100, 0, "S");
  s.DIRDOVU = "C:\\BEFORE\\";
  EXPECT_FALSE(run(s, false).transferred);
  // An intermediate save keeps the previous target and reports only on the data UI's message line.
  EXPECT_EQ(s.DIRDOVU, "C:\\BEFORE\\");
  EXPECT_TRUE(screen.targets.empty());
  EXPECT_EQ(ui.messageLine, kNotTransferred);
}

// Held by DO2009 or another terminal: the bounded waits and what they leave.
TEST_F(Handover, GivingUpAWaitSaysNotTransferred) {
  Do2009 d;
  d.contributors = {{{"CPF", Value(kCpf)}, {"TEM_USO", Value(10)}}};
  const std::string dir = makeDo2009("do", d);
  listDirectories({dir});

  {
    SCOPED_TRACE("the contributor's row locked elsewhere for good");
    auto other = openHost(root + "/do/IMP0909.DBF");
    // The other handle locks record 1, the taxpayer's contributor row, and keeps it until the
    // block ends.
    ASSERT_TRUE(other->lockRecord(1).ok());
    DeclarationState s = brazil(100, 0, "N");
    const long long start = manual->monotonicMs();
    const HandoverResult r = run(s, true, 30);
    EXPECT_FALSE(r.transferred);
    EXPECT_FALSE(r.timeHandedOver);
    // The manual clock moves exactly the five seconds of the row-lock wait before the hand-over
    // gives up.
    EXPECT_EQ(manual->monotonicMs() - start, 5000) << "the row lock waits five seconds";
    // Giving up on the row lock leaves the stored time and the rural table as they were.
    EXPECT_EQ(rows("do", "IMP0909")[0]["TEM_USO"], cents(10));
    EXPECT_TRUE(rows("do", "IMP0109").empty());
  }
  {
    SCOPED_TRACE("the rural table held exclusive elsewhere; Esc once it is offered");
    // The exclusive open lasts to the end of the block, so every attempt to open the rural table
    // fails.
    auto other = db::Table::open(db::posixEnv(), root + "/do/IMP0109.DBF", db::OpenMode::kExclusive);
    ASSERT_TRUE(other.ok());
    // An Esc before the offer is spent; the one after it ends the wait.
    data::TimedKeysUi keys;
    const long long start = manual->monotonicMs();
    // The time after which the wait starts offering Esc, in milliseconds.
    const long long offer = 1000LL * data::waits::kOfferEscAfterSeconds;
    keys.timed = {{start, 27}, {start + offer + 500, 27}};
    data::dataState().ui = &keys;
    DeclarationState s = brazil(100, 0, "N");
    const HandoverResult r = run(s, true, 30);
    EXPECT_FALSE(r.transferred);
    // The time went into the contributor row (10 + 30 = 40) before the rural table was refused,
    // and it stays written.
    EXPECT_TRUE(r.timeHandedOver) << "the contributor's row was written first";
    EXPECT_EQ(manual->monotonicMs() - start, offer + 500);
    EXPECT_EQ(s.DIRDOVU, kNotTransferred);
    // While waiting, the busy text with the Esc offer was shown centred on the message line.
    EXPECT_FALSE(keys.lines("message-centred: " + do2009::busyText() + " (Esc desiste)").empty());
    EXPECT_EQ(rows("do", "IMP0909")[0]["TEM_USO"], cents(40));
  }
}

}  // namespace
}  // namespace zel::declaration
