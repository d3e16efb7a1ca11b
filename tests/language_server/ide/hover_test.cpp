#include "language_server/ide/hover.h"

#include <gtest/gtest.h>

#include "tests/language_server/ide_test_support.h"

namespace nuvrals {
namespace {

using nuvrals_test::analysed;
using nuvrals_test::at;
using nuvrals_test::rangeOf;

TEST(Hover, ShowsWhatEachWordIs) {
  const auto analysis = analysed(
      "CONSTANT limit, 3C\n"       // 0
      "start: LOAD s0, 00 ; é😀\n"  // 1
      "loop: ADD s0, 01\n"         // 2
      "SUB s0, limit\n"            // 3
      "JUMP NZ, loop\n"            // 4
      "ADDRESS 20\n");             // 5
  struct Case {
    TextPoint point;
    std::string text;
    TextRange range;
  };
  const Case cases[] = {
      // A mnemonic: what it does and its forms, then the row's address and word.
      {at(*analysis, 2, "ADD", 1),
       "ADD sX, kk | ADD sX, sY: sX = sX + the operand; CARRY set on a carry out, ZERO when the result is 00\n"
       "01: 4001  ADD s0, 01",
       rangeOf(*analysis, 2, "ADD")},
      // A label, where it is declared and where it is used.
      {at(*analysis, 4, "loop"), "label loop: address 01, declared on line 3", rangeOf(*analysis, 4, "loop")},
      {at(*analysis, 2, "loop"), "label loop: address 01, declared on line 3", rangeOf(*analysis, 2, "loop")},
      // A CONSTANT name: its value.
      {at(*analysis, 3, "limit"), "CONSTANT limit = 3C (60), declared on line 1", rangeOf(*analysis, 3, "limit")},
      // A number: two hex digits and the decimal value.
      {at(*analysis, 2, "01"), "two hex digits 01 = 1 decimal", rangeOf(*analysis, 2, "01")},
      {at(*analysis, 0, "3C"), "two hex digits 3C = 60 decimal", rangeOf(*analysis, 0, "3C")},
      {at(*analysis, 5, "20"), "two hex digits 20 = 32 decimal", rangeOf(*analysis, 5, "20")},
      {at(*analysis, 1, "s0"), "register s0", rangeOf(*analysis, 1, "s0")},
  };
  for (const Case& c : cases) {
    const std::optional<Hover> hover = hoverAt(*analysis, c.point);
    ASSERT_TRUE(hover.has_value()) << c.text;
    EXPECT_EQ(hover->text, c.text);
    EXPECT_EQ(hover->range, c.range) << c.text;
  }
  EXPECT_FALSE(hoverAt(*analysis, at(*analysis, 1, "é")).has_value());  // a comment
  EXPECT_FALSE(hoverAt(*analysis, {40, 0}).has_value());
}

TEST(Hover, AFaultyRowHasNoWordToShow) {
  const auto analysis = analysed("ADD s0, nowhere\n");
  const std::optional<Hover> hover = hoverAt(*analysis, {0, 0});
  ASSERT_TRUE(hover.has_value());
  EXPECT_EQ(hover->text.find('\n'), std::string::npos) << hover->text;
}

}  // namespace
}  // namespace nuvrals
