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
// those moves (4, 8, 16, 32, 64) must give exactly its characters, in place, with nothing lost
// around them.
TEST(LineBuffer, EveryShortLengthOfPieceAndBlanksKeepsItsCharacters) {
  const std::string source = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!#$%&()*+-./:<=>?@[]^_{}~";
  for (std::size_t length = 0; length <= 70; ++length) {
    const std::string piece = source.substr(length % 3, length);
    LineBuffer line;
    line << '<' << piece << '|';
    line.appendBlanks(length);
    line << '>';
    EXPECT_EQ(line.view(), "<" + piece + "|" + std::string(length, ' ') + ">") << length;
  }
}

// A buffer whose storage was moved to another must not keep the size or room of that storage.
TEST(LineBuffer, MovedFromBufferIsEmptyAndUsable) {
  LineBuffer first;
  first << std::string(5000, 'x');
  LineBuffer second(std::move(first));
  EXPECT_EQ(second.size(), 5000u);
  EXPECT_TRUE(first.empty());  // NOLINT: moved from on purpose
  first << "again";
  EXPECT_EQ(first.view(), "again");
  LineBuffer third;
  third = std::move(second);
  EXPECT_TRUE(second.empty());  // NOLINT: moved from on purpose
  second << "and again";
  EXPECT_EQ(second.view(), "and again");
  EXPECT_EQ(third.view(), std::string(5000, 'x'));
}

// A field kept in place is moved as its whole 16 bytes: the bytes beyond its text must not
// show, neither between pieces nor at the end, for texts on both sides of the inline bound.
TEST(LineBuffer, FieldPiecesGiveExactlyTheirText) {
  const std::string source = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (std::size_t length = 0; length <= 33; ++length) {
    const FieldText field(std::string_view(source).substr(length % 3, length));
    const std::string text(field.view());
    LineBuffer line;
    line << '<' << field << field << '|';
    EXPECT_EQ(line.view(), "<" + text + text + "|") << length;
    line.clear();
    line << field;
    EXPECT_EQ(line.view(), text) << length;
  }
}

// A cursor writes a line of many pieces into room taken once, after what the buffer holds.
TEST(LineBuffer, CursorAppendsAllPiecesInRoomTakenOnce) {
  const FieldText label("loop_start");
  const FieldText comment(std::string(40, 'c'));
  LineBuffer line;
  line << "00  ";
  LineCursor out = line.openRoom(label.size() + comment.size() + 30);
  out.appendBlanks(3);
  out << label << ": " << FieldText() << ';';
  out.appendBlanks(20);
  out << comment << '!';
  line.close(out);
  EXPECT_EQ(line.view(), "00     loop_start: ;" + std::string(20, ' ') + std::string(40, 'c') + "!");
}

}  // namespace
}  // namespace nuvrasm
