// Sequences of print choices and the captions of the Selecao menu they
// leave: every caption shows the choices as stored, at once and at the next
// start.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/sys/cp850.h"
#include "shell_fixture.h"

namespace zel::shell {
namespace {

// Holds one run of keys typed with the Selecao pull-down open, with the five captions and the five
// CONFIG values the test expects after it.
struct Sequence {
  const char* name;
  std::vector<int> keys;  // typed with the Selecao pull-down open
  // These are compared after cp850ToUtf8, so they are written in UTF-8, and their trailing spaces
  // are part of what must match.
  std::array<const char*, 5> captions;  // items 41 to 45, UTF-8
  // The order matches the field list in resetChoices and stored(), so the two vectors are compared
  // field by field.
  std::array<int, 5> stored;  // AQUEIMP, AQUEMOD, AQUEPAG, AQUECON, ATVQUAL
};

// Worked case: "page 1 stays while other choices change" types '3','1','4','T','5','E' and expects
// AQUEPAG 2, AQUECON 3 and ATVQUAL 2, while AQUEIMP and AQUEMOD stay at 1.
const Sequence kSequences[] = {
    {"page 2, then the cash book",
     {'3', '2', '1', 'L'},
     {"&1-Livro caixa     ", "&2-Form. Branco  ", "&3-Folha única", "&4-Individual  ",
      "&5-Ativi. no Brasil  "},
     {2, 1, 1, 1, 1}},
    {"page 2, the notes, then the schedule again",
     {'3', '2', '1', 'N', '1', 'A'},
     {"&1-Atividade Rural ", "&2-Rascunho      ", "&3-Todas    ", "&4-Individual  ",
      "&5-Ativi. no Brasil  "},
     {1, 1, 1, 1, 1}},
    {"page 1 stays while other choices change",
     {'3', '1', '4', 'T', '5', 'E'},
     {"&1-Atividade Rural ", "&2-Rascunho      ", "&3-página 1 ", "&4-Todos       ",
      "&5-Ativi. no Exterior"},
     {1, 1, 2, 3, 2}},
    {"the cash book's single page list",
     {'1', 'L', '3', 'F', '2', 'C'},
     {"&1-Livro caixa     ", "&2-Form. Branco  ", "&3-Folha única", "&4-Individual  ",
      "&5-Ativi. no Brasil  "},
     {2, 1, 1, 1, 1}},
    {"Esc in a list changes nothing",
     {'3', key::kDown, key::kEsc, '5', key::kEsc},
     {"&1-Atividade Rural ", "&2-Rascunho      ", "&3-Todas    ", "&4-Individual  ",
      "&5-Ativi. no Brasil  "},
     {1, 1, 1, 1, 1}},
};

class PrintCaptions : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    script({key::kAltT});
    // resetChoices and stored() open CONFIG.DBF and go to its first row, so they need the row this
    // run leaves.
    ASSERT_EQ(run(), 0);  // the first start makes the tables
  }
  std::vector<std::string> captions() const {
    std::vector<std::string> out;
    for (int i = 0; i < 5; ++i)
      out.push_back(cp850ToUtf8(shellState().bar->menu(3).items[static_cast<size_t>(i)].caption));
    return out;
  }
  // The first choices of a new row.
  void resetChoices() {
    auto t = db::Table::open(db::posixEnv(), prog("CONFIG.DBF"), db::OpenMode::kExclusive);
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->goTop().ok());
    for (const char* f : {"AQUEIMP", "AQUEMOD", "AQUEPAG", "AQUECON", "ATVQUAL"})
      ASSERT_TRUE((*t)->put(f, Value(1)).ok());
  }
  // The fields are read as numbers and cast to int, so they compare directly with
  // Sequence::stored.
  std::vector<int> stored() {
    auto t = open("CONFIG.DBF");
    EXPECT_TRUE(t->goTop().ok());
    std::vector<int> out;
    for (const char* f : {"AQUEIMP", "AQUEMOD", "AQUEPAG", "AQUECON", "ATVQUAL"})
      out.push_back(static_cast<int>(t->number(f)));
    return out;
  }
};

TEST_F(PrintCaptions, EveryCaptionShowsTheChoicesAsStored) {
  for (const Sequence& c : kSequences) {
    SCOPED_TRACE(c.name);
    resetChoices();
    const std::vector<std::string> want(c.captions.begin(), c.captions.end());
    const std::vector<int> wantStored(c.stored.begin(), c.stored.end());
    std::vector<std::string> seen;
    std::vector<int> storedMeanwhile;
    // The probe runs while the program is still running, so storedMeanwhile shows what was written
    // when each choice was made, before any exit.
    probe = [&] {
      seen = captions();
      storedMeanwhile = stored();
    };
    // Two Right keys bring the bar to the Selecao menu, which captions() reads as menu(3).
    script({key::kRight, key::kRight});
    for (int k : c.keys) script({k});
    script({kProbe, key::kAltT});
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(seen, want);
    EXPECT_EQ(storedMeanwhile, wantStored);

    // The second run types no choices, so the captions it builds come only from the stored row.
    seen.clear();
    probe = [&] { seen = captions(); };
    script({kProbe, key::kAltT});
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(seen, want) << "at the next start";
  }
}

}  // namespace
}  // namespace zel::shell
