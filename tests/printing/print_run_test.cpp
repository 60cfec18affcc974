/*
 * Tests runPrint, which loads each taxpayer through RunHooks in CPF order, prints the chosen pages
 * to a PrintOutput, and returns a RunResult with the number printed, whether the run was
 * abandoned, and any failure. MemoryOutput keeps the bytes in memory, records finish and abandon,
 * and can be made to fail every write. Hooks records each CPF loaded and each skip with its
 * reason, builds a Brazil schedule carrying the taxpayer's own CPF, name and note, fails the CPFs
 * marked in broken, and asks to abandon on the abandonAt-th check.
 */
#include "printing/print_run.h"

#include <gtest/gtest.h>

#include <map>

#include "printing/page_image.h"
#include "schedule_fixture.h"

namespace zel::printing {
namespace {

class MemoryOutput : public PrintOutput {
 public:
  Status write(std::string_view b) override {
    if (failWrites) return Status::IOError("disk full");
    bytes += b;
    return Status::OK();
  }
  Status finish() override {
    finished = true;
    return Status::OK();
  }
  void abandon() override { abandoned = true; }
  std::string bytes;
  bool finished = false, abandoned = false, failWrites = false;
};

class Hooks : public RunHooks {
 public:
  LoadedForPrint load(const RunTaxpayer& who) override {
    LoadedForPrint l;
    loads.push_back(who.CPF);
    if (broken.count(who.CPF)) {
      l.why = "ZEL309: corrupt";
      return l;
    }
    l.outcome = LoadedForPrint::kLoaded;
    l.declaration.schedule = testing::taxpayerInBrazil(1);
    l.declaration.schedule.CPF = who.CPF;
    l.declaration.schedule.NOMECONTR = who.NOMECONTR;
    l.declaration.notes = {"NOTA DE " + who.NOMECONTR};
    return l;
  }
  // checks counts every call from 1 upwards, so the default abandonAt of -1 never asks to abandon.
  bool abandonRequested() override { return ++checks == abandonAt; }
  void skipped(const RunTaxpayer& who, const std::string& why) override {
    skips[who.CPF] = why;
  }
  std::vector<std::string> loads;
  std::map<std::string, std::string> skips;
  std::map<std::string, bool> broken;
  int checks = 0, abandonAt = -1;
};

std::vector<RunTaxpayer> five() {
  return {{"55555555555", "QUINTO"}, {"11111111111", "PRIMEIRO"}, {"33333333333", "TERCEIRO"},
          {"22222222222", "SEGUNDO"}, {"44444444444", "QUARTO"}};
}

std::vector<std::string> namesOnSheets(const std::string& bytes) {
  std::vector<std::string> names;
  for (const auto& sheet : readSheets(bytes, testing::kNormal, testing::kCondensed))
    if (sheet.lines.size() > 1 && !sheet.lines[1].layers.empty())
      names.push_back(sheet.lines[1].layers[0].substr(0, 30));
  return names;
}

RunChoices pageOne() {
  // The other RunChoices fields keep their defaults.
  RunChoices c;
  c.AQUEPAG = 2;
  c.single = false;
  return c;
}

TEST(PrintRun, AllTaxpayersInCpfOrder) {
  MemoryOutput out;
  Hooks h;
  // The five taxpayers are given out of order. The loads come back sorted by CPF, with one form
  // feed for each taxpayer's page.
  RunResult r = runPrint(five(), pageOne(), testing::dotMatrix(), out, h);
  EXPECT_FALSE(r.abandoned);
  EXPECT_EQ(r.printed, 5);
  EXPECT_EQ(h.loads, (std::vector<std::string>{"11111111111", "22222222222", "33333333333",
                                                "44444444444", "55555555555"}));
  EXPECT_EQ(std::count(out.bytes.begin(), out.bytes.end(), '\f'), 5);
  EXPECT_FALSE(out.abandoned);
}

TEST(PrintRun, AbandonInTheThirdOfFivePrintsNothingMore) {
  MemoryOutput out;
  Hooks h;
  // There are two checks per taxpayer: 1 and 2 for the first, 3 and 4 for the second, 5 and 6 for
  // the third. At 6 the third page is already written, so three names are printed. At 5, below,
  // only two are.
  h.abandonAt = 6;  // before and after each taxpayer's page: after the third's
  RunResult r = runPrint(five(), pageOne(), testing::dotMatrix(), out, h);
  EXPECT_TRUE(r.abandoned);
  EXPECT_EQ(h.loads.size(), 3u);
  auto names = namesOnSheets(out.bytes);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_TRUE(names[2].starts_with("Nome: TERCEIRO"));
  EXPECT_TRUE(out.abandoned);

  // Abandoned before its first page, the third prints nothing.
  MemoryOutput out2;
  Hooks h2;
  h2.abandonAt = 5;
  EXPECT_TRUE(runPrint(five(), pageOne(), testing::dotMatrix(), out2, h2).abandoned);
  EXPECT_EQ(namesOnSheets(out2.bytes).size(), 2u);
}

TEST(PrintRun, ATaxpayerThatCannotBeReadIsSkippedNotPrintedFromAnother) {
  MemoryOutput out;
  Hooks h;
  // The broken taxpayer is reported through skipped with the loader's reason, and no sheet carries
  // its name.
  h.broken["22222222222"] = true;
  RunResult r = runPrint(five(), pageOne(), testing::dotMatrix(), out, h);
  EXPECT_EQ(r.printed, 4);
  EXPECT_EQ(h.skips.at("22222222222"), "ZEL309: corrupt");
  auto names = namesOnSheets(out.bytes);
  ASSERT_EQ(names.size(), 4u);
  for (const auto& n : names) EXPECT_EQ(n.find("SEGUNDO"), std::string::npos);
}

TEST(PrintRun, CopiesRepeatTheItem) {
  MemoryOutput out;
  Hooks h;
  RunChoices c = pageOne();
  c.AQUEPAG = 3;
  c.copies = 2;
  runPrint({{"11111111111", "UM"}}, c, testing::dotMatrix(), out, h);
  auto sheets = readSheets(out.bytes, testing::kNormal, testing::kCondensed);
  ASSERT_EQ(sheets.size(), 2u);
  for (const auto& s : sheets) EXPECT_TRUE(printedAt(s, 4, 0, "MOVIMENTACAO DO REBANHO"));
}

TEST(PrintRun, NotesOfSeveralFollowOnOnePageAndTheRunEjects) {
  MemoryOutput out;
  Hooks h;
  RunChoices c = pageOne();
  c.AQUEIMP = 3;
  runPrint({{"22222222222", "DOIS"}, {"11111111111", "UM"}}, c, testing::dotMatrix(), out, h);
  auto sheets = readSheets(out.bytes, testing::kNormal, testing::kCondensed);
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_TRUE(printedAt(sheets[0], 3, 6, "NOTA DE UM"));
  EXPECT_TRUE(printedAt(sheets[0], 9, 6, "NOTA DE DOIS"));
  EXPECT_TRUE(out.bytes.ends_with("\f"));
}

TEST(PrintRun, AWriteErrorEndsTheRunAsAbandoned) {
  MemoryOutput out;
  out.failWrites = true;
  Hooks h;
  RunResult r = runPrint(five(), pageOne(), testing::dotMatrix(), out, h);
  // The first write already fails, so the run stops after loading one taxpayer. It reports the IO
  // error and counts as abandoned.
  EXPECT_TRUE(r.failure.isIOError());
  EXPECT_TRUE(r.abandoned);
  EXPECT_EQ(h.loads.size(), 1u);
}

}  // namespace
}  // namespace zel::printing
