// Temporary directories and environment for the printing tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/env_var.h"

namespace zel::printing::testing {

namespace fs = std::filesystem;

using test_support::EnvVar;

inline std::string makeTempDir() {
  char tmpl[] = "/tmp/zel_print_XXXXXX";
  if (!::mkdtemp(tmpl)) return {};
  return fs::canonical(tmpl).string();
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

// Drive C: is a fresh temporary folder with a work directory C:\WORK\.
class PrintDirFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = makeTempDir();
    ASSERT_FALSE(root_.empty());
    fs::create_directories(root_ + "/work");
    drive_.emplace("ZEL_DRIVE_C", root_);
  }
  void TearDown() override {
    drive_.reset();
    fs::remove_all(root_);
  }
  std::string work(const std::string& name) const { return root_ + "/work/" + name; }

  std::string root_;
  std::optional<EnvVar> drive_;
};

// Beside the work directory, a folder for stand-in programs first on PATH.
class StandInFixture : public PrintDirFixture {
 protected:
  void SetUp() override {
    PrintDirFixture::SetUp();
    bin_ = root_ + "/bin";
    fs::create_directories(bin_);
    path_.emplace("PATH", bin_ + ":/usr/bin:/bin");
  }
  void TearDown() override {
    path_.reset();
    PrintDirFixture::TearDown();
  }
  std::string bin_;
  std::optional<EnvVar> path_;
};

}  // namespace zel::printing::testing
