#include "processor/machine_state.h"

#include <gtest/gtest.h>

#include <string>

#include "isa_test_support.h"
#include "processor/digit_lookup.h"

namespace nuvra {
namespace {

std::string str(ByteText t) { return {t.begin(), t.end()}; }
std::string str(const std::array<char, 8>& t) { return {t.begin(), t.end()}; }

TEST(Conversions, HexTextAlwaysTwoUpperCaseDigits) {
  const std::pair<int, const char*> cases[] = {{0, "00"}, {10, "0A"}, {15, "0F"}, {16, "10"}, {255, "FF"}, {171, "AB"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(str(lookup::byteText(n)), text) << n;
}

TEST(Conversions, HexValueUsesTheDigitTableAndValuesOtherCharactersZero) {
  EXPECT_EQ(lookup::byteValue(ByteText{'F', 'F'}), 255);
  EXPECT_EQ(lookup::byteValue(ByteText{'0', 'A'}), 10);
  EXPECT_EQ(lookup::byteValue(ByteText{'a', 'b'}), 0);  // lower case is not in the table
  EXPECT_EQ(lookup::byteValue(ByteText{'z', '7'}), 7);
}

// The bit strings that the group tests work their expected results out with.
TEST(Conversions, BitTextAndBitValue) {
  using isa_test::bitText;
  using isa_test::bitValue;
  EXPECT_EQ(str(bitText(165)), "10100101");
  EXPECT_EQ(str(bitText(0)), "00000000");
  EXPECT_EQ(str(bitText(255)), "11111111");
  EXPECT_EQ(bitValue({'0', '0', '0', '0', '0', '0', '0', '1'}), 1);
  for (int n = 0; n < 256; ++n) EXPECT_EQ(bitValue(bitText(n)), n);
}

}  // namespace
}  // namespace nuvra
