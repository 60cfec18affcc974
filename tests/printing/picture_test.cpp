/*
 * Checks pictured, which formats a number through a picture mask into text as wide as the mask's
 * digit part, with dot thousands and comma decimals. Also checks the money and cpfText shortcuts.
 */
#include <gtest/gtest.h>

#include "printing/report.h"

namespace zel::printing {
namespace {

TEST(PrintedNumbers, ThroughTheirPictures) {
  struct Case {
    double value;
    const char* mask;
    const char* text;
  };
  // Zero, and 0.004 rounded to zero, print as all blanks under these masks. 2.345 prints as 2,35
  // and 0.125 as 0,13. A value too big for the mask fills the whole width with asterisks: 14 for
  // 999,999,999.99 and 13 for 99,999,999.99.
  const Case cases[] = {
      {0, "@Ez 999,999,999.99", "              "},
      {0.004, "@Ez 999,999,999.99", "              "},
      {1234567.891, "@Ez 999,999,999.99", "  1.234.567,89"},
      {-50, "@Ez 999,999,999.99", "        -50,00"},
      {2.345, "@Ez 999,999,999.99", "          2,35"},
      {0.125, "@Ez 99,999,999.99", "         0,13"},
      {1234567890.5, "@Ez 999,999,999.99", "**************"},
      {123456789.99, "@Ez 99,999,999.99", "*************"},
      {0, "@EZ 999,999.99", "          "},
      {95, "@EZ 999,999.99", "     95,00"},
      {50, "@ZE 999.99", " 50,00"},
      {120.5, "@ZE 999,999.9", "    120,5"},
      {7, "@ez 99", " 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(pictured(c.value, c.mask), c.text) << c.value << " " << c.mask;
  // money gives the 14-wide result of the first mask, so -1500.5 prints right-aligned as
  // -1.500,50. cpfText groups eleven digits as 3.3.3-2.
  EXPECT_EQ(money(-1500.5), "     -1.500,50");
  EXPECT_EQ(cpfText("12345678909"), "123.456.789-09");
}

}  // namespace
}  // namespace zel::printing
