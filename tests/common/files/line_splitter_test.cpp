// Lines cut from bytes by each input's rules: which bytes end a line, 1A ending the input, the
// numbering as an editor counts it, the bound and what its failure names, and the bytes after a
// line left in the buffer. Every case is read in blocks of several sizes, so that lines span
// blocks.

#include "common/files/line_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/failure/fatal_error.h"

namespace nuvra {
namespace {

class TextSource : public ByteSource {
 public:
  explicit TextSource(std::string text) : text_(std::move(text)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, text_.size() - next_);
    text_.copy(buffer, count, next_);
    next_ += count;
    return count;
  }

 private:
  std::string text_;
  std::size_t next_ = 0;
};

struct Taken {
  std::string text;
  bool hadLineEnd;
  std::size_t number;
  bool operator==(const Taken&) const = default;
};

std::vector<Taken> allLines(const std::string& bytes, const LineRules& rules, std::size_t block) {
  TextSource source(bytes);
  InputBuffer input(source, block);
  LineSplitter lines(input, rules);
  std::vector<Taken> taken;
  while (const auto line = lines.next()) taken.push_back({std::string(line->text), line->hadLineEnd, line->number});
  return taken;
}

constexpr std::size_t kBlocks[] = {1, 2, 4096};

TEST(LineSplitter, CutsLinesByTheRulesOfTheInput) {
  struct Case {
    std::string bytes;
    LineRules rules;
    std::vector<Taken> lines;
  };
  const Case cases[] = {
      // CR LF, CR alone and LF each end one line; the LF of a CR LF ends an empty line that
      // counts for nothing; 1A ends the input.
      {"a\r\nb\rc\n\x1A"
       "after",
       kEditorLines,
       {{"a", true, 1}, {"", true, 2}, {"b", true, 2}, {"c", true, 3}}},
      {"ab\x1A"
       "cd\n",
       kEditorLines,
       {{"ab", false, 1}}},
      {"\x1A", kEditorLines, {}},
      {"last", kEditorLines, {{"last", false, 1}}},
      // Only LF ends a line, a CR right before it dropped; 1A is a byte like any other.
      {"a\r\nb\rc\n\x1A\n\r", kLineFeedLines, {{"a", true, 1}, {"b\rc", true, 2}, {"\x1A", true, 3}, {"\r", false, 4}}},
      {"\n\n", kLineFeedLines, {{"", true, 1}, {"", true, 2}}},
      {"", kLineFeedLines, {}},
  };
  for (const Case& c : cases) {
    for (const std::size_t block : kBlocks) {
      EXPECT_EQ(allLines(c.bytes, c.rules, block), c.lines) << "block " << block << ": " << c.bytes;
    }
  }
}

// The bound's failure, for a line of `bytes` after a first line at the bound.
FatalError overTheBound(const std::string& bytes, const LineRules& rules, std::size_t block) {
  try {
    allLines(bytes, rules, block);
  } catch (const FatalError& failure) {
    return failure;
  }
  ADD_FAILURE() << "no failure for " << bytes;
  return FatalError::unexpected(0);
}

TEST(LineSplitter, ALineAtTheBoundIsTakenAndOneBeyondItFailsNamingItWhereTheRulesNameTheFile) {
  LineRules named = kEditorLines;
  named.bound = 4;
  named.fileName = "big.nvx";
  LineRules bare = kLineFeedLines;
  bare.bound = 4;
  for (const std::size_t block : kBlocks) {
    EXPECT_EQ(allLines("abcd\r", named, block).size(), 1u);
    EXPECT_EQ(allLines("abcd\r\nabcd", bare, block).size(), 2u);  // the dropped CR is no part of the line

    const FatalError longLine = overTheBound("abcd\rabcde\n", named, block);
    EXPECT_EQ(longLine.kind(), FailureKind::OutOfMemory);
    EXPECT_EQ(longLine.subject(), "big.nvx");
    EXPECT_EQ(longLine.detail(), "line 2 is longer than 4 bytes");

    const FatalError noEnd = overTheBound("abcd\nabcde", bare, block);
    EXPECT_EQ(noEnd.kind(), FailureKind::OutOfMemory);
    EXPECT_EQ(noEnd.detail(), "");
  }
}

TEST(LineSplitter, LeavesTheBytesAfterTheLineInTheBufferForTheNextReader) {
  TextSource source("42\nPX");
  InputBuffer input(source, 4096);
  LineSplitter lines(input, kLineFeedLines);
  EXPECT_EQ(lines.next()->text, "42");
  lines.release();
  EXPECT_EQ(input.bytes(), "PX");
}

}  // namespace
}  // namespace nuvra
