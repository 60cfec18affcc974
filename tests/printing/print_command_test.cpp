// Menu command 51 through the whole program on a headless console.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "declaration/session_fixture.h"
#include "printing/page_image.h"

namespace zel::printing {
namespace {

class PrintCommand : public declaration::SessionTest {
 protected:
  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
};

TEST_F(PrintCommand, OneTaxpayerOnTheParallelPort) {
  const std::string a = cpf("111444777"), b = cpf("222333444");
  addTaxpayer(b, "BENTO");
  addTaxpayer(a, "MARIA DA SILVA");
  const std::string port = root + "/lpt1";
  std::ofstream(port) << "";
  ::setenv("ZEL_LPT1", port.c_str(), 1);
  script({key::kRight, key::kRight, key::kRight, 'I'});
  type(a);
  script({key::kEnter});
  // The run reads what was typed ahead looking for Esc: the exit is typed
  // once the menu waits again.
  later({key::kAltT});
  ASSERT_EQ(run(), 0);
  ::unsetenv("ZEL_LPT1");
  std::string bytes = read(port);
  auto sheets = readSheets(bytes, "\x12", "\x0f");
  ASSERT_FALSE(sheets.empty());
  EXPECT_TRUE(printedAt(sheets[0], 1, 0, "Nome: MARIA DA SILVA"));
  EXPECT_TRUE(printedAt(sheets[0], 2, 6, "111.444.777-35"));
  EXPECT_EQ(bytes.find("BENTO"), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("\f"));
}

}  // namespace
}  // namespace zel::printing
