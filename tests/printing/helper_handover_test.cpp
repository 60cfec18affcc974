#include "printing/helper_handover.h"

#include <gtest/gtest.h>

#include "print_fixture.h"

namespace zel::printing {
namespace {

using testing::EnvVar;
using testing::readFile;

class Helper : public testing::StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    // The stand-in writes each argument on a line of its own.
    testing::writeScript(bin_ + "/vadovoro", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                                 root_ + "/args'\nexit ${HELPER_EXIT:-0}\n");
  }
};

TEST_F(Helper, ArgumentsArriveAsTheyStandForEachSetting) {
  // The directory name holds a space and a shell command substitution. If any step passed the path
  // through a shell, touch would create a file named pwned, which the end of the test looks for in
  // root_ and in the current directory.
  std::string dir = root_ + "/work dir $(touch pwned)";
  testing::fs::create_directories(dir);
  std::string file = dir + "/NAO-DOS.TXT";
  std::ofstream(file) << "texto\r\n";
  struct Case {
    bool show, choose;
    const char* last;
  };
  // The show and choose flags add "pre" and "sel" to the last argument line. Both together give
  // "pre/sel", and neither gives no third line.
  const Case cases[] = {{true, true, "pre/sel\n"}, {true, false, "pre\n"},
                        {false, true, "sel\n"}, {false, false, ""}};
  for (const auto& c : cases) {
    ASSERT_TRUE(runHelper(helperArguments(file, c.show, c.choose)).ok());
    // In every case the path comes first and 80 second, whatever the flags are.
    EXPECT_EQ(readFile(root_ + "/args"), file + "\n80\n" + c.last);
  }
  EXPECT_FALSE(testing::fs::exists(root_ + "/pwned"));
  EXPECT_FALSE(testing::fs::exists("pwned"));
}

TEST_F(Helper, FailuresAreReported) {
  std::string file = work("NAO-DOS.TXT");
  std::ofstream(file) << "x";
  {
    EnvVar fail("HELPER_EXIT", "2");
    Status s = runHelper(helperArguments(file, false, false));
    EXPECT_TRUE(s.isIOError());
  }
  testing::fs::remove(bin_ + "/vadovoro");
  EnvVar onlyBin("PATH", bin_);
  EXPECT_TRUE(runHelper(helperArguments(file, false, false)).isNotFound());
}

TEST_F(Helper, FinalFormFeedBecomesABlank) {
  struct Case {
    std::string before, after;
    bool ok;
  };
  // Only a form feed just before the last byte becomes a blank: "page\f\n" becomes "page \n". An
  // empty file fails and stays empty, and a missing file is NotFound.
  const Case cases[] = {
      {"page\f\n", "page \n", true},
      {"page\r\n", "page\r\n", true},
      {"\f", "\f", true},  // one byte: left as it is
      {"", "", false},
  };
  for (const auto& c : cases) {
    std::string file = work("NAO-DOS.TXT");
    std::ofstream(file, std::ios::binary) << c.before;
    EXPECT_EQ(prepareHelperFile(file).ok(), c.ok) << c.before;
    EXPECT_EQ(readFile(file), c.after);
  }
  EXPECT_TRUE(prepareHelperFile(work("MISSING.TXT")).isNotFound());
}

}  // namespace
}  // namespace zel::printing
