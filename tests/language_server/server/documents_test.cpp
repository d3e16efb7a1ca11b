#include "language_server/server/documents.h"

#include <gtest/gtest.h>

namespace nuvrals {
namespace {

DocumentChange ranged(TextPoint start, TextPoint end, std::string text) { return {false, start, end, std::move(text)}; }

TEST(Documents, TakeWholeAndRangedChangesInOrder) {
  Documents documents;
  documents.open("u", 1, "loop: LOAD s0, 01 ; é😀 x\nJUMP loop\n");
  // In UTF-16 units the x stands at 24: é is one unit, 😀 two.
  const Document* document = documents.change(
      "u", 2, {ranged({0, 24}, {0, 25}, "y"), ranged({1, 5}, {1, 9}, "top"), ranged({2, 0}, {2, 0}, "top: RETURN\n")});
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->version, 2);
  EXPECT_EQ(document->analysis->text(), "loop: LOAD s0, 01 ; é😀 y\nJUMP top\ntop: RETURN\n");
  EXPECT_TRUE(document->analysis->diagnostics().empty());

  document = documents.change("u", 3, {{true, {}, {}, "whole"}, ranged({0, 5}, {7, 0}, " new")});
  EXPECT_EQ(document->analysis->text(), "whole new");  // a range past the end stops at the end
  EXPECT_EQ(documents.change("other", 1, {}), nullptr);
  EXPECT_TRUE(documents.close("u"));
  EXPECT_EQ(documents.find("u"), nullptr);
}

TEST(Documents, EachChangeMeetsTheTextThePreviousOneLeftWhateverItsLineEnds) {
  Documents documents;
  documents.open("u", 1, "a\rb\rc\r");
  // A line feed put after the first CR (at the start of the line it ends) makes one line end of
  // the two; the next range counts lines so.
  const Document* document = documents.change("u", 2, {ranged({1, 0}, {1, 0}, "\n"), ranged({1, 0}, {2, 1}, "X")});
  EXPECT_EQ(document->analysis->text(), "a\r\nX\r");
  // The second change overlaps what the first inserted.
  document = documents.change("u", 3, {ranged({1, 0}, {1, 1}, "YZ"), ranged({1, 1}, {1, 2}, "")});
  EXPECT_EQ(document->analysis->text(), "a\r\nY\r");
}

TEST(Documents, CountInBytesWhereTheClientAskedForUtf8) {
  Documents documents(PositionEncoding::Utf8);
  documents.open("u", 1, "; é😀 x\n");
  const Document* document = documents.change("u", 2, {ranged({0, 9}, {0, 10}, "y")});
  EXPECT_EQ(document->analysis->text(), "; é😀 y\n");
}

}  // namespace
}  // namespace nuvrals
