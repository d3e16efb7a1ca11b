// Signals that end the debugger while it waits on a pseudo-terminal: the terminal's settings and
// the file status flags of the shared terminal file are restored, and the exit status is
// 128 plus the signal's number. A signal the parent ignored changes nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>

#include "built_programs.h"
#include "process_runner.h"
#include "pty_session.h"
#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

using namespace std::chrono_literals;

std::string coeFile(const std::string& firstWord) {
  std::string text = "h\nh\nh\nh\nh\nh\n" + firstWord;
  for (int a = 1; a < 256; ++a) text += a % 16 == 0 ? "\n0000" : ", 0000";
  return text + ";\n";
}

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
    if (kDebugger.empty()) GTEST_SKIP() << "nuvradbg is not built";
  }
  ScopedTempDir dir_;
};

TEST_P(DebuggerSignal, RestoresTheTerminalAndExitsWith128PlusTheSignal) {
  const auto& c = GetParam();
  dir_.write("prog.coe", coeFile(c.firstWord));
  if (c.signalNumber == SIGSEGV && kFaultsReportedBySanitizer) GTEST_SKIP() << "the sanitizer reports faults";
  PtySession session(dir_, kDebugger, {"prog"});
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
  EXPECT_EQ(shellStatus(status), c.exitStatus);
  EXPECT_TRUE(session.settingsRestored());
  EXPECT_EQ(session.flagsNow(), session.flagsBefore());
  EXPECT_EQ(session.output().find("NUVRADBG complete."), std::string::npos);
}

const std::string kStepShown = "INTERRUPT_ENABLED = 0";
const std::string kPrompt = "Enter a 2 digit hex value for INPUT ? ";

// The key wait itself is covered by the terminal session tests (Ctrl-C, SIGTERM, continuous
// mode); here: the port prompt, where the terminal is in line mode, and the status flags of the
// terminal's open file (shared with the shell) after a signal at the key wait; then signals
// beyond the keyboard's: timers, the CPU-time limit, the user signals, a real-time signal and a
// fault sent from outside.
INSTANTIATE_TEST_SUITE_P(Waits, DebuggerSignal,
                         ::testing::Values(SignalCase{"sigint_at_key", "0A05", kStepShown, SIGINT, "", 130},
                                           SignalCase{"sigint_at_prompt", "A010", kPrompt, SIGINT, "", 130},
                                           SignalCase{"sigterm_at_prompt", "A010", kPrompt, SIGTERM, "", 143},
                                           SignalCase{"ctrl_c_at_prompt", "A010", kPrompt, 0, "\x03", 130},
                                           SignalCase{"sigusr1_at_key", "0A05", kStepShown, SIGUSR1, "", 128 + 10},
                                           SignalCase{"sigusr2_at_prompt", "A010", kPrompt, SIGUSR2, "", 128 + 12},
                                           SignalCase{"sigalrm_at_key", "0A05", kStepShown, SIGALRM, "", 128 + 14},
                                           SignalCase{"sigalrm_at_prompt", "A010", kPrompt, SIGALRM, "", 128 + 14},
                                           SignalCase{"sigxcpu_at_key", "0A05", kStepShown, SIGXCPU, "", 128 + 24},
                                           SignalCase{"sigxcpu_at_prompt", "A010", kPrompt, SIGXCPU, "", 128 + 24},
                                           SignalCase{"sigvtalrm_at_key", "0A05", kStepShown, SIGVTALRM, "", 128 + 26},
                                           SignalCase{"sigprof_at_prompt", "A010", kPrompt, SIGPROF, "", 128 + 27},
                                           SignalCase{"sighup_at_prompt", "A010", kPrompt, SIGHUP, "", 128 + 1},
                                           SignalCase{"sigrtmin_at_key", "0A05", kStepShown, SIGRTMIN, "",
                                                      128 + SIGRTMIN},
                                           SignalCase{"sigsegv_at_key", "0A05", kStepShown, SIGSEGV, "", 128 + 11}),
                         [](const auto& info) { return std::string(info.param.what); });

// `nuvradbg prog | head -c 10`: once the reader has gone, the next write ends the debugger by
// SIGPIPE, as it ends every filter, without a word on standard error.
TEST(DebuggerIntoAClosedPipe, EndsBySigpipeSilently) {
  if (kDebugger.empty()) GTEST_SKIP() << "nuvradbg is not built";
  ScopedTempDir dir;
  dir.write("prog.coe", coeFile("0A05"));
  RunOptions options;
  options.workingDirectory = dir.path();
  // 5000 steps write far more than a pipe holds, so writes go on after head has ended.
  const RunResult run = runProgram("/bin/bash",
                                   {"-c",
                                    "printf '%05000d' 0 | tr 0 S | \"$0\" prog 2>errors | head -c 10 >/dev/null; "
                                    "echo \"status ${PIPESTATUS[2]}\"; cat errors",
                                    kDebugger},
                                   options);
  EXPECT_EQ(run.out, "status 141\n");
}

TEST(DebuggerIgnoredSignal, ASignalTheParentIgnoredLeavesTheRunGoingOn) {
  if (kDebugger.empty()) GTEST_SKIP() << "nuvradbg is not built";
  ScopedTempDir dir;
  dir.write("prog.coe", coeFile("0A05"));
  PtySession session(dir, kDebugger, {"prog"}, SIGUSR1);
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitFor(kStepShown)) << session.output();
  ASSERT_TRUE(session.waitForKeyMode());
  session.signal(SIGUSR1);
  EXPECT_EQ(session.wait(std::chrono::milliseconds(300)), -1) << "ended by an ignored signal";
  session.type("X");
  const int status = session.wait();
  ASSERT_NE(status, -1) << session.output();
  EXPECT_EQ(shellStatus(status), 0);
  EXPECT_TRUE(session.waitFor("NUVRADBG complete.", std::chrono::seconds(1))) << session.output();
  EXPECT_TRUE(session.settingsRestored());
  EXPECT_EQ(session.flagsNow(), session.flagsBefore());
}

// A shell of the test's own: the debugger runs as the foreground job; after Ctrl-Z the shell
// takes the terminal back and continues the job in the background (bg), then ends it as
// `kill %1` does, with SIGTERM and SIGCONT. Returns the job's status as a shell shows it, or 92
// when the job stopped for a change of the terminal (SIGTTOU) instead of ending.
int runAsJobEndedInTheBackground(const std::string& debugger) {
  ::signal(SIGTTOU, SIG_IGN);  // a shell may hand the terminal over from the background
  const pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(0, ::getpid());
    ::signal(SIGTTOU, SIG_DFL);
    PtySession::execute({debugger, "prog"});
  }
  ::setpgid(job, job);
  ::tcsetpgrp(0, job);
  int status = 0;
  if (::waitpid(job, &status, WUNTRACED) != job || !WIFSTOPPED(status)) return 90;
  ::tcsetpgrp(0, ::getpgrp());
  ::kill(job, SIGCONT);
  std::this_thread::sleep_for(200ms);  // in the background it soon stops at its read (SIGTTIN)
  ::kill(job, SIGTERM);
  ::kill(job, SIGCONT);
  while (::waitpid(job, &status, WUNTRACED) == job) {
    if (!WIFSTOPPED(status)) return shellStatus(status);
    if (WSTOPSIG(status) == SIGTTOU) {
      ::kill(job, SIGKILL);
      return 92;
    }
  }
  return 91;
}

TEST(DebuggerJobControl, SigtermEndsAJobThatCtrlZAndBgSentToTheBackground) {
  if (kDebugger.empty()) GTEST_SKIP() << "nuvradbg is not built";
  ScopedTempDir dir;
  dir.write("prog.coe", coeFile("0A05"));
  PtySession session(dir, [&] { return runAsJobEndedInTheBackground(kDebugger); });
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitFor(kStepShown)) << session.output();
  ASSERT_TRUE(session.waitForKeyMode());
  session.type("\x1a");  // Ctrl-Z
  const int status = session.wait();
  ASSERT_NE(status, -1) << session.output();
  EXPECT_EQ(shellStatus(status), 143);
  EXPECT_TRUE(session.settingsRestored());
  EXPECT_EQ(session.flagsNow(), session.flagsBefore());
}

}  // namespace
}  // namespace nuvra_test
