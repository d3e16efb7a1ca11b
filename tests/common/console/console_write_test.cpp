#include "common/console/console_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace nuvra {
namespace {

struct Pipe {
  Pipe() {
    if (::pipe(ends) != 0) ends[0] = ends[1] = -1;
  }
  ~Pipe() {
    closeRead();
    if (ends[1] >= 0) ::close(ends[1]);
  }
  void closeRead() {
    if (ends[0] >= 0) ::close(ends[0]);
    ends[0] = -1;
  }
  int ends[2];
};

std::string pattern(std::size_t size) {
  std::string text(size, ' ');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

// A non-blocking pipe of one page whose reader starts late and takes small pieces: every byte
// still arrives, in order.
TEST(ConsoleWrite, ABusyNonBlockingPipeIsWaitedFor) {
  Pipe pipe;
  ASSERT_GE(pipe.ends[0], 0);
  ::fcntl(pipe.ends[1], F_SETPIPE_SZ, 4096);
  ::fcntl(pipe.ends[1], F_SETFL, ::fcntl(pipe.ends[1], F_GETFL) | O_NONBLOCK);
  const std::string text = pattern(100'000);
  std::string received;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char piece[700];
    for (ssize_t got; received.size() < text.size() && (got = ::read(pipe.ends[0], piece, sizeof piece)) > 0;) {
      received.append(piece, static_cast<std::size_t>(got));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  const bool written = writeWhole(pipe.ends[1], text);
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(received, text);
}

TEST(ConsoleWrite, ARefusedWriteFailsWithItsErrno) {
  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  errno = 0;
  EXPECT_FALSE(writeWhole(full, "line\n"));
  EXPECT_EQ(errno, ENOSPC);
  ::close(full);

  Pipe pipe;
  pipe.closeRead();
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  errno = 0;
  EXPECT_FALSE(writeWhole(pipe.ends[1], "line\n"));
  EXPECT_EQ(errno, EPIPE);
  std::signal(SIGPIPE, previous);
}

TEST(ConsoleWrite, NothingToWriteIsDone) { EXPECT_TRUE(writeWhole(-1, "")); }

}  // namespace
}  // namespace nuvra
