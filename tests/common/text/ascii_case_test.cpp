// A case-converted copy changes the ASCII letters only: every other byte, also those beyond
// ASCII, stays as it was.
#include "common/text/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvra {
namespace {

TEST(UpperCased, ChangesOnlyTheLettersAToZ) {
  const std::string sample = "az_AZ09(s) \t\xE4\xFF-";  // letters, label characters, others
  const std::string upperSample = "AZ_AZ09(S) \t\xE4\xFF-";
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string text, expected;
    for (std::size_t i = 0; i < length; ++i) {
      text.push_back(sample[i % sample.size()]);
      expected.push_back(upperSample[i % upperSample.size()]);
    }
    EXPECT_EQ(upperCased(text), expected) << length;
  }
}

TEST(LowerCased, ChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(lowerCased("DEMO.NVX"), "demo.nvx");
  EXPECT_EQ(lowerCased("My_Prog 2\t\xC4\xE4@[`{"), "my_prog 2\t\xC4\xE4@[`{");
  EXPECT_EQ(lowerCased(""), "");
}

// Every byte value: only the 26 letters of the other case change, each to its partner.
TEST(AsciiCase, EachByteChangesOnlyWhenItIsALetterOfTheOtherCase) {
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const bool lower = value >= 'a' && value <= 'z';
    const bool upper = value >= 'A' && value <= 'Z';
    EXPECT_EQ(upperCase(c), lower ? static_cast<char>(value - 32) : c) << value;
    EXPECT_EQ(lowerCase(c), upper ? static_cast<char>(value + 32) : c) << value;
  }
}

}  // namespace
}  // namespace nuvra
