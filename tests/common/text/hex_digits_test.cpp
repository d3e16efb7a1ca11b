// The hex digits of both programs: only 0 to 9 and upper-case A to F are digits, and every
// byte value has its two-digit text with a leading zero.
#include "common/text/hex_digits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace nuvra {
namespace {

TEST(HexDigits, OnlyDigitsAndUpperCaseAToFHaveAValue) {
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    int expected = -1;
    if (value >= '0' && value <= '9') expected = value - '0';
    if (value >= 'A' && value <= 'F') expected = value - 'A' + 10;
    EXPECT_EQ(hexDigitPosition(c), expected) << value;
    EXPECT_EQ(isHexDigit(c), expected >= 0) << value;
  }
}

TEST(HexDigits, EveryByteHasItsTwoUpperCaseDigits) {
  for (int value = 0; value < 256; ++value) {
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", value);
    EXPECT_EQ(byteDigitsText(value), expected) << value;
    EXPECT_EQ(hexDigitValue(expected[0]) * 16 + hexDigitValue(expected[1]), value);
  }
}

}  // namespace
}  // namespace nuvra
