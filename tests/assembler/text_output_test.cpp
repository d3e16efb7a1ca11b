// FileLines collects the lines of one output file and hands them over in large blocks; what
// the file receives must be every line with its CR LF, in order, also when the run fails
// before the lines were handed over.
#include "text_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fatal_error.h"

namespace nuvrasm {
namespace {

// Keeps every text it is given, one entry per write; can be told to fail every write.
class RecordingFile : public OutputFile {
 public:
  std::vector<std::string> writes;
  bool failWrites = false;

  void write(std::string_view text) override {
    writes.emplace_back(text);
    if (failWrites) throw FatalError::unexpected(code::kDiskFull);
  }
  void close() override {}

  std::string content() const {
    std::string all;
    for (const std::string& text : writes) all += text;
    return all;
  }
};

TEST(FileLines, HandsEveryLineOverInOrderInLargeBlocks) {
  RecordingFile file;
  std::string expected;
  {
    FileLines lines(file);
    for (int i = 0; i < 3000; ++i) {
      const std::string text = "line " + std::to_string(i);
      if (i % 2 == 0) {
        lines.writeLine(text);
      } else {
        lines.text() += text;
        lines.endLine();
      }
      expected += text + "\r\n";
    }
    lines.flush();
    EXPECT_EQ(file.content(), expected);
  }
  EXPECT_EQ(file.content(), expected);  // nothing more after the flush
  ASSERT_GE(file.writes.size(), 2u);
  for (std::size_t i = 0; i + 1 < file.writes.size(); ++i) EXPECT_GE(file.writes[i].size(), FileLines::kBlockSize);
}

std::string numbered(char prefix, int number) {
  std::string text(1, prefix);
  text += std::to_string(number);
  return text;
}

// One block is kept from file to file; files written at once after one that gave its block
// back must still each get only their own lines, and so must a file begun after those ended.
TEST(FileLines, FilesWrittenAtOnceOrOneAfterTheOtherKeepTheirOwnLines) {
  RecordingFile earlier, first, second, third;
  {
    FileLines lines(earlier);
    lines.writeLine("earlier");
    lines.flush();
  }
  EXPECT_EQ(earlier.content(), "earlier\r\n");
  std::string expectedA, expectedB;
  {
    FileLines a(first);
    FileLines b(second);
    for (int i = 0; i < 2000; ++i) {
      a.writeLine(numbered('a', i));
      b.writeLine(numbered('b', i));
      expectedA += numbered('a', i);
      expectedA += "\r\n";
      expectedB += numbered('b', i);
      expectedB += "\r\n";
    }
    a.flush();
    b.flush();
  }
  {
    FileLines c(third);
    c.writeLine("c");
    c.flush();
  }
  EXPECT_EQ(first.content(), expectedA);
  EXPECT_EQ(second.content(), expectedB);
  EXPECT_EQ(third.content(), "c\r\n");
}

TEST(FileLines, LinesNotYetHandedOverReachTheFileWhenARunFails) {
  RecordingFile file;
  try {
    FileLines lines(file);
    lines.writeLine("first");
    lines.writeLine("second");
    throw FatalError::outOfLimits();
  } catch (const FatalError&) {
  }
  EXPECT_EQ(file.content(), "first\r\nsecond\r\n");
}

TEST(FileLines, ABlockWhoseWriteFailedIsNotWrittenAgain) {
  RecordingFile file;
  file.failWrites = true;
  {
    FileLines lines(file);
    lines.writeLine("lost");
    EXPECT_THROW(lines.flush(), FatalError);
  }
  EXPECT_EQ(file.writes.size(), 1u);
}

}  // namespace
}  // namespace nuvrasm
