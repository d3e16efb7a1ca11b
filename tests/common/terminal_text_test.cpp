#include "common/console/terminal_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "common/failure/diagnostic_line.h"

namespace nuvra {
namespace {

std::string replaced(std::string text) {
  replaceControlBytes(text);
  return text;
}

TEST(TerminalText, ControlBytesButTabAndLineFeedBecomeQuestionMarks) {
  using namespace std::string_literals;
  EXPECT_EQ(replaced("\x00\x01\x07\x08"s), "????");
  EXPECT_EQ(replaced("a\tb\nc"), "a\tb\nc");
  EXPECT_EQ(replaced("\x0b\x0c\r\x0e\x1a\x1b[2J\x1f"), "??????[2J?");
  EXPECT_EQ(replaced("\x7f"), "?");
  EXPECT_EQ(replaced(" ~ 0123 ADDRESS = 00"), " ~ 0123 ADDRESS = 00");
  // Bytes from 80 up are parts of UTF-8 characters.
  EXPECT_EQ(replaced("caf\xc3\xa9 \x80\x9b\xff"), "caf\xc3\xa9 \x80\x9b\xff");
  EXPECT_EQ(replaced(""), "");
}

// The master and slave of a fresh pseudo-terminal.
struct Pty {
  // On failure slave stays -1, which the tests assert on. O_NOCTTY keeps the pair from becoming
  // the controlling terminal of the test process.
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  std::string readMaster() const {
    std::string text;
    char buffer[256];
    pollfd entry{master, POLLIN, 0};
    // The slave is still open, so no end of file comes; 100 ms without output ends the reading.
    while (::poll(&entry, 1, 100) > 0) {
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }
  int master = -1;
  int slave = -1;
};

TEST(TerminalText, OnlyATerminalIsATerminal) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  EXPECT_TRUE(isTerminal(pty.slave));
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  EXPECT_FALSE(isTerminal(ends[1]));
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(TerminalText, ADiagnosticsLineOnATerminalCannotDriveIt) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  writeDiagnosticLine(pty.slave, "x\x1b[2J.nvx:1: error:\tbell \a");
  // The terminal itself ends the line with CR LF.
  EXPECT_EQ(pty.readMaster(), "x?[2J.nvx:1: error:\tbell ?\r\n");
}

}  // namespace
}  // namespace nuvra
