// Signals that end the debugger while it waits on a pseudo-terminal: the terminal's settings and
// the file status flags of the shared terminal file are restored, and the exit status is
// 128 plus the signal's number.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>

#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

using namespace std::chrono_literals;

std::string coeFile(const std::string& firstWord) {
  std::string text = "h\nh\nh\nh\nh\nh\n" + firstWord;
  for (int a = 1; a < 256; ++a) text += a % 16 == 0 ? "\n0000" : ", 0000";
  return text + ";\n";
}

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The debugger on the slave side of a fresh pseudo-terminal. The test keeps its own descriptor
// of the slave's open file, so it sees the status flags the debugger leaves on it.
class PtySession {
 public:
  PtySession(const ScopedTempDir& dir, const std::string& argument) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    tcgetattr(slave_, &before_);
    flagsBefore_ = fcntl(slave_, F_GETFL);
    child_ = fork();
    if (child_ == 0) {
      close(master_);
      if (login_tty(dup(slave_)) != 0 || chdir(dir.path().c_str()) != 0) _exit(126);
      close(slave_);
#ifdef NUVRADBG_BINARY
      execl(NUVRADBG_BINARY, NUVRADBG_BINARY, argument.c_str(), static_cast<char*>(nullptr));
#else
      (void)argument;
#endif
      _exit(127);
    }
  }
  ~PtySession() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  bool started() const { return child_ > 0; }

  // Reads the terminal's output until it holds the text; false on a time-out.
  bool waitFor(const std::string& text, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char buffer[4096];
        ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(got));
      }
    }
    return true;
  }

  // Waits until the terminal is in the debugger's key mode (no canonical input, no echo).
  bool waitForKeyMode() {
    for (int i = 0; i < 200; ++i) {
      termios now{};
      tcgetattr(slave_, &now);
      if ((now.c_lflag & (ICANON | ECHO)) == 0) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  void type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void signal(int number) { kill(child_, number); }

  // The raw wait status, or -1 when the process does not end in time.
  int wait(std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      waitFor("\x01never", 20ms);  // keep draining the terminal
    }
    ended_ = true;
    return status;
  }

  bool settingsRestored() const {
    termios after{};
    tcgetattr(slave_, &after);
    return sameSettings(before_, after);
  }
  int flagsBefore() const { return flagsBefore_; }
  int flagsNow() const { return fcntl(slave_, F_GETFL); }
  const std::string& output() const { return output_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  termios before_{};
  int flagsBefore_ = 0;
  std::string output_;
};

struct SignalCase {
  const char* what;
  std::string firstWord;  // 0A05 waits for a key, A010 waits at the port prompt
  std::string waitText;
  int signalNumber;   // sent with kill, or 0 when typed
  std::string typed;  // a key that makes the terminal send the signal
  int exitStatus;
};
std::ostream& operator<<(std::ostream& out, const SignalCase& c) { return out << c.what; }

class DebuggerSignal : public ::testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
#ifndef NUVRADBG_BINARY
    GTEST_SKIP() << "nuvradbg is not built";
#endif
  }
  ScopedTempDir dir_;
};

TEST_P(DebuggerSignal, RestoresTheTerminalAndExitsWith128PlusTheSignal) {
  const auto& c = GetParam();
  dir_.write("prog.coe", coeFile(c.firstWord));
  PtySession session(dir_, "prog");
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitFor(c.waitText)) << session.output();
  if (c.firstWord == "0A05") {
    ASSERT_TRUE(session.waitForKeyMode());
  }
  std::this_thread::sleep_for(50ms);  // let it reach the wait itself
  if (c.signalNumber != 0)
    session.signal(c.signalNumber);
  else
    session.type(c.typed);

  int status = session.wait();
  ASSERT_NE(status, -1) << "no end after the signal\n" << session.output();
  // The shell's status 128 + n, whether the process exits so or ends by the signal itself
  // after restoring the terminal.
  const int shellStatus = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  EXPECT_EQ(shellStatus, c.exitStatus);
  EXPECT_TRUE(session.settingsRestored());
  EXPECT_EQ(session.flagsNow(), session.flagsBefore());
  EXPECT_EQ(session.output().find("NUVRADBG complete."), std::string::npos);
}

const std::string kStepShown = "INTERRUPT_ENABLED = 0";
const std::string kPrompt = "Enter a 2 digit hex value for INPUT ? ";

// The key wait itself is covered by the terminal session tests (Ctrl-C, SIGTERM, continuous
// mode); here: the port prompt, where the terminal is in line mode, and the status flags of the
// terminal's open file (shared with the shell) after a signal at the key wait.
INSTANTIATE_TEST_SUITE_P(Waits, DebuggerSignal,
                         ::testing::Values(SignalCase{"sigint_at_key", "0A05", kStepShown, SIGINT, "", 130},
                                           SignalCase{"sigint_at_prompt", "A010", kPrompt, SIGINT, "", 130},
                                           SignalCase{"sigterm_at_prompt", "A010", kPrompt, SIGTERM, "", 143},
                                           SignalCase{"ctrl_c_at_prompt", "A010", kPrompt, 0, "\x03", 130}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace nuvra_test
