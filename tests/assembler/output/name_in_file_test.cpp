// A name as it is written into a file: control characters never split its line, and the design
// name of the .edn is an EDIF identifier.

#include "assembler/output/name_in_file.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvrasm {
namespace {

using namespace std::string_literals;

TEST(NameInFile, ControlCharactersBecomeUnderscores) {
  EXPECT_EQ(nameInFile("demo"), "demo");
  EXPECT_EQ(nameInFile("../src/my-prog.nvx"), "../src/my-prog.nvx");
  EXPECT_EQ(nameInFile("a\nb\rc\td\x1F"
                       "e\x7F"
                       "f\0g"s),
            "a_b_c_d_e_f_g");
  EXPECT_EQ(nameInFile("caf\xC3\xA9 ;:"), "caf\xC3\xA9 ;:");
}

TEST(EdifIdentifier, KeepsLettersDigitsAndUnderscoresAndMarksANameWithoutALetterFirst) {
  const struct {
    std::string name;
    std::string identifier;
  } cases[] = {
      {"demo", "demo"},         {"Prog42", "Prog42"}, {"my_prog", "my_prog"}, {"my-prog", "my_prog"},
      {"a b.c", "a_b_c"},       {"1st", "&1st"},      {"_x", "&_x"},          {"-", "&_"},
      {"caf\xC3\xA9", "caf__"}, {"a\nb", "a_b"},      {"\tz", "&_z"},         {"", "&_"},
  };
  for (const auto& c : cases) EXPECT_EQ(edifIdentifier(c.name), c.identifier) << c.name;
}

}  // namespace
}  // namespace nuvrasm
