#include "language_server/ide/rename.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/language_server/ide_test_support.h"

namespace nuvrals {
namespace {

using nuvrals_test::analysed;
using nuvrals_test::at;
using nuvrals_test::rangeOf;

constexpr std::string_view kSource =
    "CONSTANT limit, 3C\n"
    "loop: SUB s0, limit\n"
    "JUMP NZ, loop\n"
    "loop: CALL loop\n";

TEST(Rename, ChangesEveryDeclarationAndUse) {
  const auto analysis = analysed(std::string(kSource));
  Rename rename = renameAt(*analysis, at(*analysis, 2, "loop"), "again");
  EXPECT_EQ(rename.refusal, "");
  std::sort(rename.edits.begin(), rename.edits.end(),
            [](const TextEdit& a, const TextEdit& b) { return a.range.start < b.range.start; });
  const std::vector<TextEdit> expected = {{rangeOf(*analysis, 1, "loop"), "again"},
                                          {rangeOf(*analysis, 2, "loop"), "again"},
                                          {rangeOf(*analysis, 3, "loop"), "again"},
                                          {rangeOf(*analysis, 3, "loop", 1), "again"}};
  EXPECT_EQ(rename.edits, expected);
  EXPECT_EQ(renameAt(*analysis, at(*analysis, 1, "limit"), "top").edits.size(), 2u);
}

TEST(Rename, RefusesANameThatCannotStandForTheLabel) {
  const auto analysis = analysed(std::string(kSource));
  struct Case {
    const char* newName;
    const char* reason;  // a part of the refusal that says why
  };
  const Case cases[] = {
      {"two words", "is not a valid label"},
      {"", "is not a valid label"},
      {"é", "is not a valid label"},
      {"3c", "two hex digits"},
      {"FF", "two hex digits"},
      {"load", "keyword LOAD"},
      {"Returni", "keyword RETURNI"},
      {"sA", "register sA"},
      {"S7", "register s7"},
      {"nz", "condition NZ"},
      {"C", "condition C"},
      {"Interrupt", "keyword INTERRUPT"},
      {"limit", "already the name of a CONSTANT"},
  };
  for (const Case& c : cases) {
    const Rename rename = renameAt(*analysis, at(*analysis, 2, "loop"), c.newName);
    EXPECT_TRUE(rename.edits.empty()) << c.newName;
    EXPECT_NE(rename.refusal.find(c.reason), std::string::npos) << c.newName << ": " << rename.refusal;
  }
  EXPECT_NE(renameAt(*analysis, at(*analysis, 1, "limit"), "loop").refusal.find("already the name of a label"),
            std::string::npos);
  EXPECT_FALSE(renameAt(*analysis, at(*analysis, 2, "JUMP"), "x").refusal.empty());  // no name there
  EXPECT_EQ(renameAt(*analysis, at(*analysis, 2, "loop"), "s10").refusal, "");       // three characters: a name
}

}  // namespace
}  // namespace nuvrals
