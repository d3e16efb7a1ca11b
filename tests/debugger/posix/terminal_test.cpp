// Key mode and its return, on a pseudo-terminal and a pipe opened by the test itself.

#include "debugger/posix/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace nuvradbg {
namespace {

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

termios settingsOf(int fd) {
  termios t{};
  EXPECT_EQ(::tcgetattr(fd, &t), 0);
  return t;
}

// waitpid with a limit, so that a child that never stops or ends fails the test instead of hanging it.
bool waitForChild(pid_t child, int& status, int options) {
  for (int i = 0; i < 1000; ++i) {
    if (::waitpid(child, &status, options | WNOHANG) == child) return true;
    ::usleep(5000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return false;
}

bool asyncSet(int fd) { return (::fcntl(fd, F_GETFL) & O_ASYNC) != 0; }

class PseudoTerminal : public ::testing::Test {
 protected:
  int master = -1;
  int slave = -1;
  termios before{};

  void SetUp() override {
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    before = settingsOf(slave);
    ASSERT_TRUE(before.c_lflag & ICANON);
    ASSERT_TRUE(before.c_lflag & ECHO);
  }
  void TearDown() override {
    ::close(slave);
    ::close(master);
  }
};

TEST_F(PseudoTerminal, KeysWithoutEchoLineWithEchoAllGivenBack) {
  {
    Terminal terminal(slave);
    EXPECT_TRUE(terminal.isTerminal());
    EXPECT_TRUE(terminal.signalsInput());
    EXPECT_TRUE(asyncSet(slave));
    termios keys = settingsOf(slave);
    EXPECT_FALSE(keys.c_lflag & (ICANON | ECHO));
    EXPECT_TRUE(keys.c_lflag & ISIG) << "Ctrl-C must still work";
    EXPECT_EQ(keys.c_cc[VMIN], 1);

    terminal.lineMode();
    EXPECT_EQ(settingsOf(slave).c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    terminal.keyMode();
    EXPECT_FALSE(settingsOf(slave).c_lflag & (ICANON | ECHO));
  }
  EXPECT_TRUE(sameSettings(settingsOf(slave), before));
  EXPECT_FALSE(asyncSet(slave));
}

// In a child, so that the signal's default action can end it.
TEST_F(PseudoTerminal, EndingSignalsGiveTheTerminalBackAndEndWithTheirStatus) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT would leave a core file
      Terminal terminal(slave);
      ::raise(signal);
      ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_TRUE(waitForChild(child, status, 0));
    EXPECT_TRUE(WIFSIGNALED(status)) << signal;
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), signal);
    }
    EXPECT_TRUE(sameSettings(settingsOf(slave), before)) << signal;
    EXPECT_FALSE(asyncSet(slave)) << signal;
  }
}

TEST_F(PseudoTerminal, StopGivesBackAndContinueTakesKeyModeAgain) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own in this session: stopping it is not refused as for an orphaned group.
    ::setpgid(0, 0);
    Terminal terminal(slave);
    ::raise(SIGTSTP);
    ::pause();  // until SIGTERM
    ::_exit(0);
  }
  int status = 0;
  ASSERT_TRUE(waitForChild(child, status, WUNTRACED));
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(sameSettings(settingsOf(slave), before)) << "stopped with the terminal given back";
  ::kill(child, SIGCONT);
  // Key mode returns once the child runs again.
  bool keyMode = false;
  for (int i = 0; i < 200 && !keyMode; ++i) {
    keyMode = !(settingsOf(slave).c_lflag & ICANON);
    if (!keyMode) ::usleep(5000);
  }
  EXPECT_TRUE(keyMode);
  ::kill(child, SIGTERM);
  ASSERT_TRUE(waitForChild(child, status, 0));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(sameSettings(settingsOf(slave), before));
}

TEST(TerminalOnAPipe, TheAsyncFlagIsClearedAgain) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    Terminal terminal(fds[0]);
    EXPECT_FALSE(terminal.isTerminal());
    EXPECT_TRUE(terminal.signalsInput());
    EXPECT_TRUE(asyncSet(fds[0]));
  }
  EXPECT_FALSE(asyncSet(fds[0]));
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace nuvradbg
