// Lines and bytes taken from a descriptor (a pipe here): line ends, the last line without one,
// the bound, and what a failing read means for the keyboard and for a file.

#include "common/files/input_buffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/failure/fatal_error.h"
#include "common/text/line_bound.h"

namespace nuvra {
namespace {

// A pipe holding `bytes`, its writing end closed: its reader sees them, then the end.
class FilledPipe {
 public:
  explicit FilledPipe(const std::string& bytes) {
    EXPECT_EQ(::pipe(fds_), 0);
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = ::write(fds_[1], bytes.data() + written, bytes.size() - written);
      if (n <= 0) {
        ADD_FAILURE() << "the pipe took no more bytes";
        break;
      }
      written += static_cast<std::size_t>(n);
    }
    ::close(fds_[1]);
  }
  ~FilledPipe() { ::close(fds_[0]); }
  int fd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

TEST(InputBuffer, LinesEndAtLineFeedsWithACarriageReturnBeforeThemDropped) {
  FilledPipe pipe("one\r\ntwo\n\nlast \r");
  InputBuffer input(pipe.fd(), InputBuffer::OnReadError::Throw);
  for (const char* expected : {"one", "two", ""}) {
    const auto line = input.takeLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, expected);
    EXPECT_TRUE(line->hadLineEnd);
  }
  const auto last = input.takeLine();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->text, "last \r");  // a carriage return alone ends no line
  EXPECT_FALSE(last->hadLineEnd);
  EXPECT_FALSE(input.takeLine());
  EXPECT_TRUE(input.ended());
}

TEST(InputBuffer, ALineAtTheBoundIsTakenAndOneBeyondItIsOutOfMemory) {
  // Small enough for a pipe's buffer only in pieces: the writer would block, so the lines are
  // written from a file instead.
  char name[] = "/tmp/input_buffer_testXXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  const std::string text = std::string(kLineBound, 'a') + "\n" + std::string(kLineBound + 1, 'b') + "\n";
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::lseek(fd, 0, SEEK_SET);
  ::unlink(name);
  InputBuffer input(fd, InputBuffer::OnReadError::Throw);
  const auto atBound = input.takeLine();
  ASSERT_TRUE(atBound);
  EXPECT_EQ(atBound->text.size(), kLineBound);
  try {
    input.takeLine();
    ADD_FAILURE() << "a line beyond the bound was taken";
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::OutOfMemory);
  }
  ::close(fd);
}

TEST(InputBuffer, AFailingReadEndsTheKeyboardAndIsAFailureOfAFile) {
  const int closed = ::dup(0);
  ::close(closed);  // a descriptor that no longer reads
  InputBuffer keyboard(closed, InputBuffer::OnReadError::EndInput);
  EXPECT_EQ(keyboard.fill(), 0u);
  EXPECT_TRUE(keyboard.ended());
  InputBuffer file(closed, InputBuffer::OnReadError::Throw);
  EXPECT_THROW(file.fill(), FatalError);
}

TEST(InputBuffer, BytesAreHandedOutAndConsumedAsKeysAre) {
  FilledPipe pipe("Sx");
  InputBuffer input(pipe.fd(), InputBuffer::OnReadError::EndInput);
  EXPECT_EQ(input.fill(), 2u);
  EXPECT_EQ(input.bytes(), "Sx");
  input.consume(1);
  EXPECT_EQ(input.bytes(), "x");
  input.consume(1);
  EXPECT_TRUE(input.empty());
  EXPECT_EQ(input.fill(), 0u);
  EXPECT_TRUE(input.ended());
}

}  // namespace
}  // namespace nuvra
