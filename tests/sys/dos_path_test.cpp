/*
 * Tests the mapping between DOS paths and host paths, where each drive letter's folder comes from
 * a ZEL_DRIVE_<letter> environment variable. The fixture makes a fresh temporary folder, points
 * ZEL_DRIVE_C at it and clears ZEL_DRIVE_D. It then builds a mixed-case tree so the tests can
 * check case-insensitive matching, the naming of components that do not exist yet, and conversion
 * back through fromHost and directoryForms. SetUp saves both variables and the working directory,
 * and TearDown puts them back before deleting the tree, so tests that chdir or set drive variables
 * leave the process as they found it.
 */
#include "platform/sys/dos_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/sys/cp850.h"
#include "platform/sys/file_system.h"

namespace zel::dos {
namespace {

namespace fs = std::filesystem;

// A temporary folder as drive C:, with a small tree in mixed case:
//   Zel2009/dados/ZEL109.DBF, ABC/, abc/, declaraçöes/
class DrivePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, so tmpl names the created folder afterwards; canonical
    // gives its resolved absolute form, and every expected host path below is built from that.
    char tmpl[] = "/tmp/zel_dos_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = fs::canonical(tmpl).string();
    // Saved before the setenv and unsetenv calls so TearDown can restore the values from before
    // the test, or unset a variable that was absent.
    saveEnv("ZEL_DRIVE_C", savedC_);
    saveEnv("ZEL_DRIVE_D", savedD_);
    ::setenv("ZEL_DRIVE_C", root_.c_str(), 1);
    ::unsetenv("ZEL_DRIVE_D");
    // Remembered because several tests chdir into the tree; TearDown goes back there before
    // remove_all deletes the folders.
    oldCwd_ = fs::current_path();
    fs::create_directories(root_ + "/Zel2009/dados");
    fs::create_directories(root_ + "/ABC");
    fs::create_directories(root_ + "/abc");
    // A non-ASCII name held as the source's UTF-8 bytes, so DOS names given in CP850 must be
    // matched against it.
    fs::create_directories(root_ + "/declaraçöes");
    // A one-byte file gives fileExists a real file to find and directoryExists a non-directory to
    // reject.
    std::ofstream(root_ + "/Zel2009/dados/ZEL109.DBF") << "x";
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    restoreEnv("ZEL_DRIVE_C", savedC_);
    restoreEnv("ZEL_DRIVE_D", savedD_);
    fs::remove_all(root_);
  }
  // The slot stays empty when the variable is unset, and restoreEnv then unsets it.
  static void saveEnv(const char* name, std::optional<std::string>& slot) {
    const char* v = ::getenv(name);
    if (v) slot = v;
  }
  static void restoreEnv(const char* name, const std::optional<std::string>& slot) {
    if (slot) ::setenv(name, slot->c_str(), 1);
    else ::unsetenv(name);
  }
  // Records a failure with the DOS path and status and returns "" so the comparison that follows
  // fails visibly instead of reading an error result.
  std::string host(std::string_view dos, PathKind kind = PathKind::kFile) {
    auto r = toHost(dos, kind);
    EXPECT_TRUE(r.ok()) << dos << ": " << r.status();
    return r.ok() ? *r : std::string();
  }

  std::string root_;
  fs::path oldCwd_;
  std::optional<std::string> savedC_, savedD_;
};

TEST_F(DrivePathTest, ToHostMatchesComponentsIgnoringCase) {
  struct Case {
    std::string dos;
    PathKind kind;
    std::string expected;  // below the root
  };
  // Blanks around a path are trimmed, "." is dropped and ".." undone before matching, and ".."
  // above the drive's root stops at the root. For "Abc" neither folder matches exactly, and 'A'
  // sorts before 'a', so ABC is taken.
  const Case cases[] = {
      {"C:\\ZEL2009\\DADOS", PathKind::kDirectory, "/Zel2009/dados"},
      {"c:/zel2009/dados/zel109.dbf", PathKind::kFile, "/Zel2009/dados/ZEL109.DBF"},
      {"  C:\\ZEL2009\\..\\ZEL2009\\.\\DADOS\\  ", PathKind::kDirectory, "/Zel2009/dados"},
      // New names: directories lower-cased, the file name as given.
      {"C:\\ZEL2009\\NOVO\\ARQ.TXT", PathKind::kFile, "/Zel2009/novo/ARQ.TXT"},
      {"C:\\ZEL2009\\NOVO", PathKind::kDirectory, "/Zel2009/novo"},
      // An exact match wins; otherwise the first in byte order.
      {"C:\\abc", PathKind::kDirectory, "/abc"},
      {"C:\\Abc", PathKind::kDirectory, "/ABC"},
      {std::string("C:\\DECLARAÇÖES"_cp), PathKind::kDirectory, "/declaraçöes"},
      {"C:\\..\\..", PathKind::kDirectory, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(host(c.dos, c.kind), root_ + c.expected) << c.dos;
  // Even with the default kFile kind, the drive root alone maps to the folder itself, with no
  // trailing slash.
  EXPECT_EQ(host("C:\\"), root_);
}

TEST_F(DrivePathTest, RelativePathsStartAtTheCurrentDirectory) {
  // Paths without a drive, and "C:dados", resolve from the current directory inside C:'s folder; a
  // leading backslash starts at the drive's root instead.
  fs::current_path(root_ + "/Zel2009");
  EXPECT_EQ(host("DADOS\\ZEL109.DBF"), root_ + "/Zel2009/dados/ZEL109.DBF");
  EXPECT_EQ(host("C:dados"), root_ + "/Zel2009/dados");
  EXPECT_EQ(host("\\ABC"), root_ + "/ABC");
}

TEST_F(DrivePathTest, OtherDrivesNeedTheirVariable) {
  // With ZEL_DRIVE_D unset, D: has no folder: toHost reports not-found, and the existence and
  // creation helpers just answer false.
  auto r = toHost("D:\\DADOS");
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.status().isNotFound());
  EXPECT_FALSE(directoryExists("D:\\"));
  EXPECT_FALSE(createDirectory("D:\\NOVA"));

  ::setenv("ZEL_DRIVE_D", (root_ + "/Zel2009/").c_str(), 1);
  // The trailing slash in the variable is accepted, and the drive letter matches in either case.
  EXPECT_EQ(host("d:\\DADOS"), root_ + "/Zel2009/dados");
  EXPECT_TRUE(directoryExists("D:\\"));

  EXPECT_FALSE(toHost("").ok());
  EXPECT_FALSE(toHost("1:\\X").ok());
}

TEST_F(DrivePathTest, FromHostWritesUpperCaseOnTheDeepestDrive) {
  EXPECT_EQ(fromHost(root_ + "/Zel2009/dados"), "C:\\ZEL2009\\DADOS");
  EXPECT_EQ(fromHost(root_ + "/Zel2009/dados/"), "C:\\ZEL2009\\DADOS");
  EXPECT_EQ(fromHost(root_), "C:\\");
  EXPECT_EQ(fromHost(root_ + "/declaraçöes"), std::string("C:\\DECLARAÇÖES"_cp));
  EXPECT_EQ(fromHost("/usr/share"), std::nullopt);

  ::setenv("ZEL_DRIVE_D", (root_ + "/Zel2009").c_str(), 1);
  // The folder now lies under both C: and D:; D:'s folder is deeper, so it names the path, while
  // ABC lies only under C:.
  EXPECT_EQ(fromHost(root_ + "/Zel2009/dados"), "D:\\DADOS");
  EXPECT_EQ(fromHost(root_ + "/ABC"), "C:\\ABC");
}

// toHost finds the on-disk case and fromHost writes upper case, so these upper-case paths come
// back unchanged.
TEST_F(DrivePathTest, FromHostOfToHostGivesThePathBack) {
  for (const char* dos : {"C:\\ZEL2009\\DADOS", "C:\\ZEL2009\\DADOS\\ZEL109.DBF", "C:\\ABC"})
    EXPECT_EQ(fromHost(host(dos)), dos);
}

TEST_F(DrivePathTest, DirectoryFormsOfHostAndDosPaths) {
  fs::current_path(root_ + "/Zel2009");
  ::setenv("ZEL_DRIVE_F", (root_ + "/ABC").c_str(), 1);
  struct Case {
    std::string given;  // UTF-8
    std::optional<std::string> dos;
    std::string host;  // "" for none
  };
  // directoryForms accepts host or DOS text. New components such as "Novo Dir" keep their spelling
  // lower-cased on the host side and upper-cased on the DOS side. "../ABC" from Zel2009 lands on
  // F:'s root. A path outside C:'s folder has no DOS form, and D:\DADOS has a DOS form but no host
  // folder.
  const Case cases[] = {
      // Host paths, as Linux users write them.
      {root_, "C:\\", root_},
      {root_ + "/", "C:\\", root_},
      {root_ + "/Zel2009/dados", "C:\\ZEL2009\\DADOS", root_ + "/Zel2009/dados"},
      {root_ + "/ZEL2009/DADOS/", "C:\\ZEL2009\\DADOS", root_ + "/Zel2009/dados"},
      {"  " + root_ + "/zel2009/Novo Dir/2009  ", "C:\\ZEL2009\\NOVO DIR\\2009",
       root_ + "/Zel2009/novo dir/2009"},
      {root_ + "/declaraçöes", "C:\\DECLARAÇÖES", root_ + "/declaraçöes"},
      {root_ + "/ABC/sub", "F:\\SUB", root_ + "/ABC/sub"},  // the deeper drive
      {"dados", "C:\\ZEL2009\\DADOS", root_ + "/Zel2009/dados"},
      {"../ABC", "F:\\", root_ + "/ABC"},
      {"/usr/share", std::nullopt, "/usr/share"},  // outside every drive
      {std::string(1, '/') + std::string(60, 'z'), std::nullopt, "/" + std::string(60, 'z')},
      // DOS paths, as the tables hold them.
      {"c:/zel2009/dados/", "C:\\ZEL2009\\DADOS", root_ + "/Zel2009/dados"},
      {"C:\\", "C:\\", root_},
      {"\\abc", "C:\\ABC", root_ + "/ABC"},  // DOS names are upper case
      {"D:\\DADOS", "D:\\DADOS", ""},  // a drive without a folder
      {"   ", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // The cases are written in UTF-8, so the input goes to CP850 for the call and the DOS answer
    // comes back to UTF-8 for comparison.
    const DirectoryForms f = directoryForms(utf8ToCp850(c.given));
    if (c.dos) {
      ASSERT_TRUE(f.dos);
      EXPECT_EQ(cp850ToUtf8(*f.dos), *c.dos);
    } else {
      EXPECT_FALSE(f.dos);
    }
    EXPECT_EQ(f.host, c.host);
  }
  ::unsetenv("ZEL_DRIVE_F");

  // C: is the host's root unless ZEL_DRIVE_C names another folder: every
  // host path has a DOS form, however long.
  ::unsetenv("ZEL_DRIVE_C");
  // With ZEL_DRIVE_C unset, C: maps to "/": paths that do not exist still get a DOS form, and a
  // 60-character component is only upper-cased.
  EXPECT_EQ(directoryForms("/").dos, "C:\\");
  EXPECT_EQ(directoryForms("/zel_nao_existe/Zel").dos, "C:\\ZEL_NAO_EXISTE\\ZEL");
  const std::string deep = "/zel_nao_existe/" + std::string(60, 'x');
  EXPECT_EQ(directoryForms(deep).dos, "C:\\ZEL_NAO_EXISTE\\" + std::string(60, 'X'));
}

TEST_F(DrivePathTest, CurrentDirectoryIsDriveCAndTheHostDirectory) {
  fs::current_path(root_ + "/Zel2009/dados");
  EXPECT_EQ(currentDirectory(), "C:\\ZEL2009\\DADOS");
  fs::current_path(root_);
  EXPECT_EQ(currentDirectory(), "C:\\");
  // Outside the folder of C: the root of C: stands for it.
  fs::current_path("/usr");
  EXPECT_EQ(currentDirectory(), "C:\\");
}

TEST_F(DrivePathTest, ExistenceAndCreation) {
  // Names match in any case, and each check tells files from directories.
  EXPECT_TRUE(directoryExists("c:\\zel2009\\DADOS"));
  EXPECT_TRUE(directoryExists("C:\\"));
  EXPECT_FALSE(directoryExists("C:\\ZEL2009\\DADOS\\ZEL109.DBF"));
  EXPECT_TRUE(fileExists("C:\\ZEL2009\\DADOS\\zel109.dbf"));
  EXPECT_FALSE(fileExists("C:\\ZEL2009\\DADOS"));
  EXPECT_FALSE(fileExists("C:\\ZEL2009\\DADOS\\ZEL209.DBF"));

  // The new folder is created lower-cased on disk. A second call in different case finds it and
  // fails, and a path needing two new levels fails without leaving a partial folder.
  EXPECT_TRUE(createDirectory("C:\\ZEL2009\\NOVA"));
  EXPECT_TRUE(fs::is_directory(root_ + "/Zel2009/nova"));
  EXPECT_TRUE(directoryExists("C:\\ZEL2009\\NOVA\\"));
  EXPECT_FALSE(createDirectory("c:\\zel2009\\nova")) << "already there";
  EXPECT_FALSE(createDirectory("C:\\X\\Y")) << "one level only";
  EXPECT_FALSE(fs::exists(root_ + "/x"));
}

// isNetworkFsType is checked against a fixed list of filesystem type numbers: four counted as
// network and four not.
TEST(NetworkDrive, MagicNumbers) {
  struct Case {
    unsigned long magic;
    bool network;
  };
  const Case cases[] = {{0x6969, true},      {0x517B, true},      {0xFF534D42, true},
                        {0xFE534D42, true},  {0xEF53, false},     {0x01021994, false},
                        {0x58465342, false}, {0x9123683E, false}};
  for (const auto& c : cases) EXPECT_EQ(isNetworkFsType(c.magic), c.network) << std::hex << c.magic;
}

// The tree sits on the local temporary folder, and a missing path or an undefined drive also gives
// false rather than an error.
TEST_F(DrivePathTest, TemporaryFolderIsNotANetworkDrive) {
  EXPECT_FALSE(isNetworkDrive("C:\\ZEL2009\\DADOS"));
  EXPECT_FALSE(isNetworkDrive("C:\\ZEL2009\\NOT\\THERE"));
  EXPECT_FALSE(isNetworkDrive("Q:\\"));
}

}  // namespace
}  // namespace zel::dos
