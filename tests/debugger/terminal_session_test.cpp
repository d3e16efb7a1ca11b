// The built debugger on a pseudo-terminal of its own, the way a user runs it: keys act without
// Enter and are not echoed, and the terminal settings are as before after X and after signals.

#ifdef NUVRADBG_BINARY

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "scoped_temp_dir.h"

namespace {

// A program whose word at 00 no instruction claims: every step shows address 00 again.
std::string endlessProgram() {
  std::string coe;
  for (int i = 0; i < 6; ++i) coe += "header\r\n";
  for (int l = 0; l < 16; ++l) {
    for (int w = 0; w < 16; ++w) coe += w < 15 ? "8000, " : "8000";
    coe += l < 15 ? ",\r\n" : ";\r\n";
  }
  return coe;
}

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

class TerminalSession : public ::testing::Test {
 protected:
  nuvra_test::ScopedTempDir dir;
  int master = -1;
  int slave = -1;  // kept open here to read the settings the debugger leaves
  pid_t child = -1;
  termios before{};
  std::string screen;  // everything the debugger wrote

  void SetUp() override {
    dir.write("loop.coe", endlessProgram());
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      ::dup2(slave, 2);
      ::close(master);
      if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
      ::execl(NUVRADBG_BINARY, NUVRADBG_BINARY, "loop", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  void TearDown() override {
    if (child > 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    ::close(master);
    ::close(slave);
  }

  termios settingsNow() const {
    termios now{};
    EXPECT_EQ(::tcgetattr(slave, &now), 0);
    return now;
  }

  // Reads the screen until it holds `count` copies of `text`; false after 10 s without them.
  bool waitForScreen(const std::string& text, int count = 1) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (occurrences(text) < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd entry{master, POLLIN, 0};
      if (::poll(&entry, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t got = ::read(master, chunk, sizeof chunk);
      if (got <= 0) return false;
      screen.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
  }

  int occurrences(const std::string& text) const {
    int n = 0;
    for (auto at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1)) ++n;
    return n;
  }

  void type(const std::string& keys) { ASSERT_EQ(::write(master, keys.data(), keys.size()), (ssize_t)keys.size()); }

  // Half a second between two keys: far more than the 50 ms within which a key sequence must
  // go on, so that no load on the machine can join them. The screen is read meanwhile, as a
  // terminal reads it, so that the debugger is not held up in a write and finds both keys
  // waiting together.
  void pauseBetweenKeys() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end) {
      pollfd entry{master, POLLIN, 0};
      if (::poll(&entry, 1, 20) <= 0) continue;
      char chunk[4096];
      const ssize_t got = ::read(master, chunk, sizeof chunk);
      if (got > 0) screen.append(chunk, static_cast<std::size_t>(got));
    }
  }

  // The exit status as a shell reports it: 128 + signal for a process a signal ended.
  int exitStatus() {
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      if (::waitpid(child, &status, WNOHANG) == child) {
        child = -1;
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
      }
      ::usleep(10000);
    }
    return -1;
  }
};

TEST_F(TerminalSession, KeysActWithoutEnterAndAreNotEchoedAndXGivesTheTerminalBack) {
  ASSERT_TRUE(waitForScreen("INTERRUPT_ENABLED = 0")) << screen;
  const termios waiting = settingsNow();
  EXPECT_FALSE(waiting.c_lflag & ICANON);
  EXPECT_FALSE(waiting.c_lflag & ECHO);
  EXPECT_TRUE(waiting.c_lflag & ISIG);

  type("q");  // not a command: ignored, and not shown
  type("s");  // one step, without Enter
  ASSERT_TRUE(waitForScreen("ADDRESS = 00", 2)) << screen;
  const auto firstEnd = screen.find("INTERRUPT_ENABLED = 0") + std::strlen("INTERRUPT_ENABLED = 0");
  const std::string between = screen.substr(firstEnd, screen.find("ADDRESS = 00", firstEnd) - firstEnd);
  EXPECT_EQ(between, "\r\n\r\n\r\n") << "only the line ends before the next display: no echo of q or s";

  type("x");
  ASSERT_TRUE(waitForScreen("NUVRADBG complete.")) << screen;
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_TRUE(sameSettings(settingsNow(), before));
}

TEST_F(TerminalSession, CtrlCWhileWaitingEndsWith130AndGivesTheTerminalBack) {
  ASSERT_TRUE(waitForScreen("INTERRUPT_ENABLED = 0")) << screen;
  type(std::string(1, static_cast<char>(before.c_cc[VINTR])));
  EXPECT_EQ(exitStatus(), 130);
  EXPECT_TRUE(sameSettings(settingsNow(), before));
}

TEST_F(TerminalSession, SigtermWhileWaitingEndsWith143AndGivesTheTerminalBack) {
  ASSERT_TRUE(waitForScreen("INTERRUPT_ENABLED = 0")) << screen;
  ::kill(child, SIGTERM);
  EXPECT_EQ(exitStatus(), 143);
  EXPECT_TRUE(sameSettings(settingsNow(), before));
}

TEST_F(TerminalSession, CtrlCInContinuousModeGivesTheTerminalBackToo) {
  ASSERT_TRUE(waitForScreen("INTERRUPT_ENABLED = 0")) << screen;
  type("p");
  ASSERT_TRUE(waitForScreen("..........")) << "dots reach the terminal while the loop runs";
  type(std::string(1, static_cast<char>(before.c_cc[VINTR])));
  EXPECT_EQ(exitStatus(), 130);
  EXPECT_TRUE(sameSettings(settingsNow(), before));
}

TEST_F(TerminalSession, ALoneEscIsAKeyOfItsOwnSoTheKeyAfterItActs) {
  ASSERT_TRUE(waitForScreen("INTERRUPT_ENABLED = 0")) << screen;
  type("\x1b");
  pauseBetweenKeys();
  type("x");
  ASSERT_TRUE(waitForScreen("NUVRADBG complete.")) << screen;
  EXPECT_EQ(exitStatus(), 0);
}

TEST_F(TerminalSession, EscThenSInContinuousModeReturnsToSingleSteps) {
  ASSERT_TRUE(waitForScreen("INTERRUPT_ENABLED = 0")) << screen;
  type("p");
  ASSERT_TRUE(waitForScreen("..........")) << screen;
  type("\x1b");
  pauseBetweenKeys();
  type("s");
  ASSERT_TRUE(waitForScreen("INTERRUPT_ENABLED = 0", 2)) << "S ends continuous mode with a step shown";
  type("x");
  ASSERT_TRUE(waitForScreen("NUVRADBG complete.")) << screen;
  EXPECT_EQ(exitStatus(), 0);
}

}  // namespace

#endif  // NUVRADBG_BINARY
