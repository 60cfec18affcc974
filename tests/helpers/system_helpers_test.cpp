/*
 * Tests the DOS-style path helpers against a temporary directory that the ZEL_DRIVE_C variable
 * maps to drive C, and the printer checks against a scripted lpstat put first on PATH. Each
 * fixture puts back in TearDown what its SetUp changed: helper state, working directory,
 * environment variables and the temporary directory. The path-text test passes plain strings and
 * sets nothing up.
 */
#include "helpers/system_helpers.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "helpers/hooks.h"
#include "helpers/paths.h"
#include "platform/sys/cp850.h"
#include "support/env_var.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

using test_support::EnvVar;

// mkdtemp fills in the XXXXXX of the template in place, so it must be a writable array; on failure
// the empty string comes back and callers stop with ASSERT_FALSE. canonical resolves any symlink
// in /tmp, so the root matches the resolved paths that current_path reports later.
std::string makeTempDir() {
  char tmpl[] = "/tmp/zel_helpers_XXXXXX";
  if (!::mkdtemp(tmpl)) return {};
  return fs::canonical(tmpl).string();
}

TEST(PathTexts, BackslashesAndLastComponent) {
  struct Case {
    const char* path;
    const char* barDir;
    const char* barFora;
    const char* tiraDir;
  };
  // BAR_DIR adds a backslash only when none ends the text, even for a file name. TIRA_DIR gives
  // what follows the last backslash: empty when the path ends in one, the whole text when there is
  // none, as with "C:".
  const Case cases[] = {
      {"C:\\ZEL2009", "C:\\ZEL2009\\", "C:\\ZEL2009", "ZEL2009"},
      {"C:\\ZEL2009\\", "C:\\ZEL2009\\", "C:\\ZEL2009", ""},
      {"C:\\ZEL2009\\DADOS\\ZEL109.DBF", "C:\\ZEL2009\\DADOS\\ZEL109.DBF\\",
       "C:\\ZEL2009\\DADOS\\ZEL109.DBF", "ZEL109.DBF"},
      {"C:", "C:\\", "C:", "C:"},
      {"", "\\", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BAR_DIR(c.path), c.barDir) << c.path;
    EXPECT_EQ(BAR_FORA(c.path), c.barFora) << c.path;
    EXPECT_EQ(TIRA_DIR(c.path), c.tiraDir) << c.path;
  }
}

// Builds root/zel2009/dados in lower case with a one-byte ZEL909.DBF, while the tests ask in upper
// case, so the helpers must match names without regard to case.
class DriveC : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = makeTempDir();
    ASSERT_FALSE(root_.empty());
    drive_.emplace("ZEL_DRIVE_C", root_);
    fs::create_directories(root_ + "/zel2009/dados");
    std::ofstream(root_ + "/zel2009/dados/ZEL909.DBF") << "x";
    oldCwd_ = fs::current_path();
    resetHelperState();
    // Collects each alert text so a test can count and compare them instead of showing them.
    helperState().alert = [this](std::string_view l) { alerts_.emplace_back(l); };
  }
  // The working directory is restored before root_ is removed, because DirectoryAndFileQueries
  // moves it inside root_.
  void TearDown() override {
    resetHelperState();
    fs::current_path(oldCwd_);
    drive_.reset();
    fs::remove_all(root_);
  }
  std::string root_;
  std::optional<EnvVar> drive_;
  fs::path oldCwd_;
  std::vector<std::string> alerts_;
};

TEST_F(DriveC, DirectoryAndFileQueries) {
  EXPECT_TRUE(VERDIR("C:\\"));
  // VERDIR accepts a directory with or without a trailing backslash and in either case, and
  // refuses a missing directory and a plain file.
  EXPECT_TRUE(VERDIR("C:\\ZEL2009\\DADOS\\"));
  EXPECT_TRUE(VERDIR("c:\\zel2009\\dados"));
  EXPECT_FALSE(VERDIR("C:\\ZEL2009\\NADA\\"));
  EXPECT_FALSE(VERDIR("C:\\ZEL2009\\DADOS\\ZEL909.DBF"));

  EXPECT_TRUE(LF_ISFILE("C:\\ZEL2009\\DADOS\\ZEL909.DBF"));
  // With true, LF_ISFILE asks for a directory instead of a file.
  EXPECT_FALSE(LF_ISFILE("C:\\ZEL2009\\DADOS\\ZEL909.DBF", true));
  EXPECT_TRUE(LF_ISFILE("C:\\ZEL2009\\DADOS", true));
  EXPECT_FALSE(LF_ISFILE("C:\\ZEL2009\\DADOS"));

  // CRIADIR reports false when the directory already exists and when its parent is missing, so it
  // makes one level only.
  EXPECT_TRUE(CRIADIR("C:\\ZEL2009\\TRAB"));
  EXPECT_TRUE(fs::is_directory(root_ + "/zel2009/trab"));
  EXPECT_FALSE(CRIADIR("C:\\ZEL2009\\TRAB"));
  EXPECT_FALSE(CRIADIR("C:\\UM\\DOIS"));

  fs::current_path(root_ + "/zel2009/dados");
  // The working directory under root_ comes back in drive form, in upper case and with no trailing
  // backslash.
  EXPECT_EQ(GETDIR(), "C:\\ZEL2009\\DADOS");
  EXPECT_FALSE(TA_NA_REDE());
}

TEST_F(DriveC, EspcifWantsADriveLetter) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // Surrounding spaces are ignored; a text is accepted only when a letter and a colon come first,
  // so "CC:\\" fails.
  const Case cases[] = {
      {"C:\\ZEL2009", true}, {"  d:dados  ", true}, {"C:", true},  {"\\ZEL2009", false},
      {"ZEL2009", false},    {"C", false},          {"", false},   {"CC:\\", false},
  };
  for (const auto& c : cases) {
    alerts_.clear();
    EXPECT_EQ(ESPCIF(c.text), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_TRUE(alerts_.empty()) << c.text;
    } else {
      // Every rejection raises exactly one alert, with the same message each time.
      ASSERT_EQ(alerts_.size(), 1u) << c.text;
      EXPECT_EQ(alerts_[0], std::string("Especifique o drive com ':' após a letra"_cp));
    }
  }
}

// A stand-in for the printing system's lpstat, first on PATH.
class FakeLpstat : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeTempDir();
    ASSERT_FALSE(dir_.empty());
    // dir_ comes first, and the system directories stay so that /bin/sh can still run the script.
    path_.emplace("PATH", dir_ + ":/usr/bin:/bin");
  }
  void TearDown() override {
    path_.reset();
    fs::remove_all(dir_);
  }
  // The script answers -d with the given line, and -p NAME with an idle, printing or disabled
  // status for Laser, Busy and Off, or with an error and exit status 1 for any other name; chmod
  // makes it runnable from PATH.
  void install(const std::string& defaultLine) {
    std::string script = dir_ + "/lpstat";
    std::ofstream(script) << "#!/bin/sh\n"
                             "case \"$1\" in\n"
                             "  -d) echo '" << defaultLine << "' ;;\n"
                             "  -p) case \"$2\" in\n"
                             "    Laser) echo 'printer Laser is idle.  enabled since Fri 11 Dec' ;;\n"
                             "    Busy) echo 'printer Busy now printing Busy-3.  enabled since x' ;;\n"
                             "    Off) echo 'printer Off disabled since Fri 11 Dec -'; echo '\treason' ;;\n"
                             "    *) echo \"lpstat: Invalid destination name\" >&2; exit 1 ;;\n"
                             "  esac ;;\n"
                             "esac\n";
    ::chmod(script.c_str(), 0755);
  }
  std::string dir_;
  std::optional<EnvVar> path_;
};

TEST_F(FakeLpstat, PortAndPrinterReadiness) {
  install("system default destination: Laser");
  struct Case {
    int port;
    const char* printer;
    bool ready;
  };
  // Only ports 1 to 9 pass, whatever the printer. A busy printer counts as ready, a disabled or
  // unknown one does not. An empty name falls back to the default, Laser.
  const Case cases[] = {
      {1, "Laser", true}, {9, "Busy", true},   {1, "Off", false},  {1, "Nada", false},
      {0, "Laser", false}, {10, "Laser", false}, {-1, "Laser", false}, {1, "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(LPT_OK(c.port, c.printer), c.ready) << c.port << " " << c.printer;
  EXPECT_EQ(systemDefaultPrinter(), "Laser");
}

TEST_F(FakeLpstat, NoDefaultPrinterOrNoPrintingSystem) {
  // With no default destination, an empty printer name is not ready, while a named printer is
  // still checked.
  install("no system default destination");
  EXPECT_EQ(systemDefaultPrinter(), std::nullopt);
  EXPECT_FALSE(LPT_OK(1, ""));
  EXPECT_TRUE(LPT_OK(1, "Laser"));

  fs::remove(dir_ + "/lpstat");
  // With lpstat gone and PATH holding only dir_, no printer is ready and there is no default.
  EnvVar onlyEmpty("PATH", dir_);
  EXPECT_EQ(systemDefaultPrinter(), std::nullopt);
  EXPECT_FALSE(LPT_OK(1, "Laser"));
}

}  // namespace
}  // namespace zel
