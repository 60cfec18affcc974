// Golden print files: a run's bytes compared with a file kept in
// tests/data/printing. ZEL_UPDATE_GOLDEN=1 writes the files afresh (to be
// read and checked by eye before they are committed).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "print_fixture.h"

namespace zel::printing::testing {

inline void expectGolden(const std::string& name, const std::string& bytes) {
  std::string path = std::string(ZEL_TEST_DATA) + "/printing/" + name;
  if (const char* u = std::getenv("ZEL_UPDATE_GOLDEN"); u && std::string(u) == "1") {
    std::ofstream(path, std::ios::binary) << bytes;
    return;
  }
  ASSERT_TRUE(fs::exists(path)) << path;
  std::string expected = readFile(path);
  if (expected == bytes) return;
  size_t at = 0;
  while (at < expected.size() && at < bytes.size() && expected[at] == bytes[at]) ++at;
  ADD_FAILURE() << name << " differs from byte " << at << ": expected \""
                << expected.substr(at, 40) << "\", got \"" << bytes.substr(at, 40) << "\"";
}

}  // namespace zel::printing::testing
