// FieldText keeps short texts in place and longer ones in shared chunks (the longest in a block
// of their own); the passes assign a field from a part of its own text (trimming), so that
// must work across the bound.
#include "field_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace nuvrasm {
namespace {

const std::string kShort = "abc";
const std::string kFifteen(15, 'f');
const std::string kSixteen(16, 's');
const std::string kLong = "  a comment longer than fifteen characters  ";

TEST(FieldText, HoldsTextsOnBothSidesOfTheInlineBound) {
  for (const std::string& text : {std::string(), kShort, kFifteen, kSixteen, kLong}) {
    FieldText field;
    field = text;
    EXPECT_EQ(field, text);
    EXPECT_EQ(field.size(), text.size());
    EXPECT_EQ(field.empty(), text.empty());
  }
}

TEST(FieldText, AssignsAPartOfItsOwnText) {
  const struct {
    std::string text;
    std::size_t from, length;
  } cases[] = {
      {kLong, 2, kLong.size() - 4},  // long to long
      {kLong, 2, 9},                 // long to short
      {"  padded  ", 2, 6},          // short to short
      {kSixteen, 1, 15},             // exactly at the bound
  };
  for (const auto& c : cases) {
    FieldText field;
    field = c.text;
    field = std::string_view(field).substr(c.from, c.length);
    EXPECT_EQ(field, c.text.substr(c.from, c.length));
  }
}

TEST(FieldText, CopiesAndMovesKeepTheText) {
  for (const std::string& text : {kShort, kLong}) {
    FieldText original;
    original = text;
    FieldText copy(original);
    FieldText moved(std::move(copy));
    EXPECT_EQ(original, text);
    EXPECT_EQ(moved, text);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from field is empty
    FieldText assigned;
    assigned = original;
    assigned = std::move(moved);
    EXPECT_EQ(assigned, text);
    assigned.clear();
    EXPECT_EQ(assigned, "");
  }
}

// ShortFieldText holds up to 7 characters in place and a longer text in a block whose address
// shares the field with the length byte: both sides of that bound, a part of its own text,
// copies and moves must keep every character.
TEST(ShortFieldText, KeepsTextsOnBothSidesOfItsBoundThroughAssignCopyAndMove) {
  const std::string seven = "C3A0 k!", eight = "(sY) 8ch", longText = "  a word far longer than seven  ";
  for (const std::string& text : {std::string(), std::string("00"), seven, eight, longText}) {
    ShortFieldText field;
    field = "leftover";  // a block first, so each assignment also replaces one
    field = text;
    EXPECT_EQ(field, text);
    EXPECT_EQ(field.size(), text.size());
    EXPECT_EQ(field.empty(), text.empty());
    ShortFieldText copy(field);
    ShortFieldText moved(std::move(copy));
    EXPECT_EQ(moved, text);
    EXPECT_TRUE(copy.empty());  // NOLINT: moved from on purpose
    ShortFieldText assigned;
    assigned = moved;
    assigned = std::move(moved);
    EXPECT_EQ(assigned, text);
  }
  const struct {
    std::string text;
    std::size_t from, length;
  } parts[] = {{longText, 2, longText.size() - 4}, {longText, 2, 7}, {longText, 3, 8}, {" 45 ", 1, 2}};
  for (const auto& c : parts) {
    ShortFieldText field;
    field = c.text;
    field = std::string_view(field).substr(c.from, c.length);
    EXPECT_EQ(field, c.text.substr(c.from, c.length));
  }
}

// Long texts share chunks and each chunk is given back when its last text goes: texts that
// outlive their neighbours, texts replaced in place and texts on both sides of the shared
// bound (1024) must all keep their characters (the sanitizer build sees any use after a free).
TEST(FieldText, LongTextsKeepTheirCharactersWhileOthersComeAndGo) {
  const auto textOf = [](std::size_t i) {
    const std::size_t length = i % 97 == 0 ? 1023 + i % 3 : 16 + i % 90;  // 1023, 1024, 1025 now and then
    return std::string(length, static_cast<char>('a' + i % 26)) + std::to_string(i);
  };
  std::vector<FieldText> fields(3000);
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = textOf(i);
  for (std::size_t i = 0; i < fields.size(); i += 2) fields[i].clear();
  for (std::size_t i = 1; i < fields.size(); i += 6) fields[i] = textOf(i + 1);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string expected = i % 2 == 0 ? "" : i % 6 == 1 ? textOf(i + 1) : textOf(i);
    ASSERT_EQ(fields[i], expected) << i;
  }
  fields.clear();
  FieldText after;
  after = textOf(5);
  EXPECT_EQ(after, textOf(5));
}

}  // namespace
}  // namespace nuvrasm
