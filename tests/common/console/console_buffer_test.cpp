// The console buffer: text is held until it would overflow or is flushed, then written whole
// and in order; a refused write is told with its errno; a terminal sees no control bytes.
#include "common/console/console_buffer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace nuvra {
namespace {

// A pipe whose reading end never waits: what has been written so far, nothing more.
struct Pipe {
  Pipe() {
    if (::pipe(ends) != 0) ends[0] = ends[1] = -1;
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    ::close(ends[0]);
    ::close(ends[1]);
  }
  std::string written() const {
    std::string text;
    char piece[4096];
    for (ssize_t got; (got = ::read(ends[0], piece, sizeof piece)) > 0;)
      text.append(piece, static_cast<std::size_t>(got));
    return text;
  }
  int ends[2];
};

TEST(ConsoleBuffer, TextIsHeldUntilItIsFlushed) {
  Pipe pipe;
  ConsoleBuffer console(pipe.ends[1], 64);
  EXPECT_TRUE(console.appendLine("PASS 1"));
  EXPECT_TRUE(console.append("ab"));
  EXPECT_TRUE(console.appendLine(""));
  EXPECT_EQ(pipe.written(), "");
  EXPECT_FALSE(console.empty());
  EXPECT_TRUE(console.flush());
  EXPECT_EQ(pipe.written(), "PASS 1\nab\n");
  EXPECT_TRUE(console.empty());
  EXPECT_TRUE(console.flush());
  EXPECT_EQ(pipe.written(), "");
}

TEST(ConsoleBuffer, WhatIsHeldIsWrittenOutBeforeItWouldOverflow) {
  Pipe pipe;
  ConsoleBuffer console(pipe.ends[1], 10);
  EXPECT_TRUE(console.appendLine("12345"));
  EXPECT_TRUE(console.appendLine("abcd"));  // 6 + 5 bytes: the first line goes out first
  EXPECT_EQ(pipe.written(), "12345\n");
  const std::string longLine(25, 'x');  // longer than the buffer: kept whole
  EXPECT_TRUE(console.appendLine(longLine));
  EXPECT_EQ(pipe.written(), "abcd\n");
  EXPECT_TRUE(console.flush());
  EXPECT_EQ(pipe.written(), longLine + "\n");
}

TEST(ConsoleBuffer, ARefusedWriteIsToldWithItsErrno) {
  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  ConsoleBuffer console(full, 4);
  EXPECT_TRUE(console.appendLine("abc"));
  errno = 0;
  EXPECT_FALSE(console.appendLine("de"));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(console.empty());  // the new line is kept for a later try
  errno = 0;
  EXPECT_FALSE(console.flush());
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(console.empty());
  console.append("x");
  console.discard();
  EXPECT_TRUE(console.empty());
  ::close(full);
}

TEST(ConsoleBuffer, ATerminalGetsQuestionMarksForControlBytesAPipeEveryByte) {
  const std::string text = "a\x1b[2J\x07z";
  Pipe pipe;
  ConsoleBuffer piped(pipe.ends[1], 64);
  piped.append(text);
  piped.flush();
  EXPECT_EQ(pipe.written(), text);

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) GTEST_SKIP() << "no pseudo-terminal";
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  {
    ConsoleBuffer console(terminal, 64);
    console.append(text);
    EXPECT_TRUE(console.flush());
  }
  char shown[16];
  const ssize_t got = ::read(master, shown, sizeof shown);
  EXPECT_EQ(std::string(shown, got > 0 ? static_cast<std::size_t>(got) : 0), "a?[2J?z");
  ::close(terminal);
  ::close(master);
}

}  // namespace
}  // namespace nuvra
