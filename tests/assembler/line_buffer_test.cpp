// LineBuffer keeps every piece in order across growth (a line may be a megabyte long), and a
// view taken before clear() still shows its text: the platform writes such a view out after
// clearing the buffer, before anything new is added.
#include "line_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvrasm {
namespace {

TEST(LineBuffer, KeepsEveryPieceAcrossGrowth) {
  for (const std::size_t length : {std::size_t{0}, std::size_t{255}, std::size_t{256}, std::size_t{1} << 20}) {
    const std::string comment(length, 'c');
    LineBuffer line;
    line << "label" << ':';
    LineCursor out = line.openRoom(3);
    out << " ;" << '!';
    line.close(out);
    line << comment << '|';
    EXPECT_EQ(line.view(), "label: ;!" + comment + "|") << length;
    EXPECT_EQ(line.size(), 10 + length);
  }
}

TEST(LineBuffer, AViewTakenBeforeClearKeepsItsTextUntilTheNextPiece) {
  LineBuffer buffer;
  buffer.reserve(8);
  buffer << "first line\n";
  const std::string_view taken = buffer.view();
  buffer.clear();
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(taken, "first line\n");
  buffer << "next";
  EXPECT_EQ(buffer.view(), "next");
}

}  // namespace
}  // namespace nuvrasm
