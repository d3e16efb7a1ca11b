#pragma once
// A built program on the slave side of a fresh pseudo-terminal, the way a user runs it. The
// test keeps its own descriptor of the slave's open file, so it sees the settings and the file
// status flags the program leaves on it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "scoped_temp_dir.h"

namespace nuvra_test {

inline bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The exit status as a shell shows it: 128 + signal for a process that a signal ended.
inline int shellStatus(int waitStatus) {
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : -1;
}

class PtySession {
 public:
  // Starts `program` with `arguments` in `dir`. A non-zero `ignoredSignal` is ignored by the
  // parent, as a shell's `trap '' SIGNAL` leaves it, before the program starts. No core files:
  // some of the signals tested dump core by default.
  PtySession(const ScopedTempDir& dir, const std::string& program, const std::vector<std::string>& arguments,
             int ignoredSignal = 0) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    start(dir, [&] {
      if (ignoredSignal != 0) ::signal(ignoredSignal, SIG_IGN);
      execute(argv);
    });
  }
  // Runs `body` as the session leader on the terminal, in dir; its return value is the exit
  // status. For a test that plays the shell itself.
  PtySession(const ScopedTempDir& dir, const std::function<int()>& body) {
    start(dir, [&] { _exit(body()); });
  }

  // Replaces the calling process by the program, as the constructor does.
  [[noreturn]] static void execute(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    _exit(127);
  }

  ~PtySession() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool started() const { return child_ > 0; }

  // Reads the terminal's output until it holds the text; false on a time-out.
  bool waitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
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
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  void type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void signal(int number) { kill(child_, number); }

  // The raw wait status, or -1 when the process does not end in time. Everything the program
  // wrote is read meanwhile.
  int wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      waitFor("\x01never", std::chrono::milliseconds(20));  // keep draining the terminal
    }
    ended_ = true;
    waitFor("\x01never", std::chrono::milliseconds(20));  // what is left after the end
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
  void start(const ScopedTempDir& dir, const std::function<void()>& body) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    tcgetattr(slave_, &before_);
    flagsBefore_ = fcntl(slave_, F_GETFL);
    child_ = fork();
    if (child_ == 0) {
      close(master_);
      if (login_tty(dup(slave_)) != 0 || chdir(dir.path().c_str()) != 0) _exit(126);
      close(slave_);
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      body();
      _exit(127);
    }
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  termios before_{};
  int flagsBefore_ = 0;
  std::string output_;
};

}  // namespace nuvra_test
