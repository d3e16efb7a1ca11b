#include "language_server/server/position_encoding.h"

#include <gtest/gtest.h>

namespace nuvrals {
namespace {

TEST(PositionEncoding, CountsUtf16UnitsOrBytes) {
  struct Case {
    std::string_view text;
    std::size_t utf16;
  };
  const Case cases[] = {
      {"abc", 3},
      {"é", 1},  // two bytes, one unit
      {"😀", 2},  // four bytes, a surrogate pair
      {"a é😀 b", 7},
      {"\xff", 1},          // a stray byte is one unit
      {"\xc3", 1},          // a character cut short
      {"\xe0\x80\x80", 3},  // an overlong form is three stray bytes
      {"\xed\xa0\x80", 3},  // a surrogate written in UTF-8 likewise
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unitsOf(c.text, PositionEncoding::Utf16), c.utf16) << c.text;
    EXPECT_EQ(unitsOf(c.text, PositionEncoding::Utf8), c.text.size()) << c.text;
  }
}

TEST(PositionEncoding, FindsTheByteAfterSoManyUnits) {
  const std::string_view line = "é😀x";  // bytes: é 0-1, 😀 2-5, x 6
  struct Case {
    std::size_t units;
    std::size_t byte;
  };
  for (const Case c : {Case{0, 0}, Case{1, 2}, Case{2, 2}, Case{3, 6}, Case{4, 7}, Case{99, 7}}) {
    EXPECT_EQ(byteAfterUnits(line, c.units, PositionEncoding::Utf16), c.byte) << c.units;
  }
  EXPECT_EQ(byteAfterUnits(line, 3, PositionEncoding::Utf8), 3u);
  EXPECT_EQ(byteAfterUnits(line, 99, PositionEncoding::Utf8), 7u);
}

}  // namespace
}  // namespace nuvrals
