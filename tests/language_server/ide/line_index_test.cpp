#include "language_server/ide/line_index.h"

#include <gtest/gtest.h>

namespace nuvrals {
namespace {

TEST(LineIndex, CountsLinesAsAnEditorDoes) {
  const LineIndex lines("a\r\nbb\rc\n\nd");
  ASSERT_EQ(lines.lines(), 5u);
  const char* texts[] = {"a", "bb", "c", "", "d"};
  const char* ends[] = {"\r\n", "\r", "\n", "\n", ""};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lines.line(i), texts[i]) << i;
    EXPECT_EQ(lines.lineEnd(i), ends[i]) << i;
  }
  EXPECT_EQ(lines.offsetOf({1, 1}), 4u);
  EXPECT_EQ(lines.offsetOf({1, 99}), 5u);  // kept within its line
  EXPECT_EQ(lines.offsetOf({9, 0}), 10u);  // past the last line: the end
  EXPECT_EQ(LineIndex("x\n").lines(), 2u);
  EXPECT_EQ(LineIndex("").lines(), 1u);
}

}  // namespace
}  // namespace nuvrals
