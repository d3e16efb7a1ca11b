// LineBuffer grows while a line is built and keeps every piece in order, also when the pieces
// far exceed its first capacity (a comment may be a megabyte long).
#include "line_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvrasm {
namespace {

TEST(LineBuffer, KeepsEveryPieceAcrossGrowth) {
  for (const std::size_t length : {std::size_t{0}, std::size_t{255}, std::size_t{256}, std::size_t{1} << 20}) {
    const std::string comment(length, 'c');
    LineBuffer line;
    line << "label"
         << ": " << ';';
    line.appendBlanks(3);
    line << comment << '!';
    EXPECT_EQ(line.view(), "label: ;   " + comment + "!") << length;
  }
}

TEST(LineBuffer, ClearedBufferStartsAnew) {
  LineBuffer line;
  line << std::string(1000, 'x');
  line.clear();
  line << "next";
  EXPECT_EQ(line.view(), "next");
  EXPECT_EQ(line.size(), 4u);
}

// Short pieces and blank runs are copied in overlapping moves: every length near the bounds of
// those moves must give exactly its characters, in place, with nothing lost around them.
TEST(LineBuffer, EveryShortLengthOfPieceAndBlanksKeepsItsCharacters) {
  const std::string source = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (std::size_t length = 0; length <= 33; ++length) {
    const std::string piece = source.substr(length % 3, length);
    LineBuffer line;
    line << '<' << piece << '|';
    line.appendBlanks(length);
    line << '>';
    EXPECT_EQ(line.view(), "<" + piece + "|" + std::string(length, ' ') + ">") << length;
  }
}

}  // namespace
}  // namespace nuvrasm
