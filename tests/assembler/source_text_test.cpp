// An upper-case copy changes a to z only: every other byte, also those beyond ASCII, stays as
// it was.
#include "source_text.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvrasm {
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

}  // namespace
}  // namespace nuvrasm
