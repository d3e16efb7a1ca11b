#include "language_server/ide/formatting.h"

#include <gtest/gtest.h>

#include "tests/language_server/ide_test_support.h"

namespace nuvrals {
namespace {

using nuvrals_test::analysed;

// The document with the edits made, from the last to the first.
std::string applied(const Analysis& analysis, const std::vector<TextEdit>& edits) {
  std::string text = analysis.text();
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    const std::size_t start = analysis.lines().offsetOf(edit->range.start);
    text.replace(start, analysis.lines().offsetOf(edit->range.end) - start, edit->newText);
  }
  return text;
}

TEST(Formatting, GivesEachRowItsFormattedLineAndKeepsEmptyLinesAndLineEnds) {
  // The widths: L = 5 (start), W = 16 at least, so the comment column C = 33.
  const auto analysis = analysed("; demo\r\n\r\nstart:load s0,00 ; é\nloop: ADD s0, 01\n\n   JUMP NZ,loop");
  const Formatting formatting = formatDocument(*analysis);
  ASSERT_EQ(formatting.refusal, "");
  const std::string expected =
      "         ; demo\r\n"  // L + 3 blanks, then " ;": the semicolon in the keyword column, 10
      "\r\n"
      "  start: LOAD s0,00             ; é\n"  // labels end in column L + 2; the comment's semicolon in C
      "   loop: ADD s0,01\n"
      "\n"
      "         JUMP NZ,loop";
  EXPECT_EQ(applied(*analysis, formatting.edits), expected);

  const auto again = analysed(expected);
  EXPECT_TRUE(formatDocument(*again).edits.empty());  // formatting twice changes nothing
}

TEST(Formatting, RefusesADocumentThatDoesNotAssembleOrHoldsEndOfText) {
  EXPECT_NE(formatDocument(*analysed("JUMP nowhere\n")).refusal.find("does not assemble"), std::string::npos);
  EXPECT_NE(formatDocument(*analysed("LOAD s0, 01\n\x1A junk\n")).refusal.find("1A"), std::string::npos);
}

}  // namespace
}  // namespace nuvrals
