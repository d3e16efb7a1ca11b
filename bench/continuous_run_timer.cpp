// Times the whole debugger process on a long continuous run: from the start of the process,
// through key P, to the port line that ends continuous execution. Prints steps per second for
// each run and their median.
//
//   continuous_run_timer MODE RUNS STEPS -- NUVRADBG PROGRAM.coe
//
// STEPS is the number of steps the program executes up to and including its port operation.
// MODE says what standard input is:
//   pipe      an open pipe: P is written once the first step is shown, then nothing more
//   eof       a pipe that holds P and then ends (no key is waiting in continuous mode)
//   terminal  a pseudo-terminal, which is also standard output (as in an interactive session)
// Standard output is a pipe in the first two modes. The progress dots of each run are counted
// and must match STEPS, so a run that did not execute the program as expected fails.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr std::string_view kFirstStepShown = "INTERRUPT_ENABLED = ";
constexpr std::string_view kContinuousBanner = "*** Continuous Execution Mode ****";
constexpr std::string_view kPortLine = "** PORT OPERATION **";
constexpr int kTimeoutMs = 600'000;

enum class Mode { Pipe, EndOfInput, Terminal };

struct Child {
  pid_t pid = -1;
  int input = -1;   // our end of its standard input (-1 when already closed)
  int output = -1;  // our end of its standard output
};

[[noreturn]] void fail(const char* what) {
  std::perror(what);
  std::exit(1);
}

Child spawnWithPipes(char** command, bool endInput) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) fail("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  Child child;
  if (posix_spawn(&child.pid, command[0], &actions, nullptr, command, environ) != 0) fail("posix_spawn");
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  child.input = in[1];
  child.output = out[0];
  if (endInput) {
    if (write(child.input, "P", 1) != 1) fail("write");
    close(child.input);
    child.input = -1;
  }
  return child;
}

Child spawnOnTerminal(char** command) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) fail("forkpty");
  if (pid == 0) {
    execv(command[0], command);
    _exit(127);
  }
  return Child{pid, master, master};
}

// Reads more output; false at its end (a pseudo-terminal reports EIO once the child is gone).
bool readMore(int fd, std::string& output) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, kTimeoutMs) <= 0) {
    std::fprintf(stderr, "no output for %d s\n", kTimeoutMs / 1000);
    std::exit(1);
  }
  char buffer[1 << 16];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  output.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// Reads until `text` appears at or after `from`; returns the position after it.
std::size_t readUntil(int fd, std::string& output, std::string_view text, std::size_t from) {
  for (;;) {
    const std::size_t at = output.find(text, from);
    if (at != std::string::npos) return at + text.size();
    if (!readMore(fd, output)) {
      std::fprintf(stderr, "output ended before \"%.*s\"\n", static_cast<int>(text.size()), text.data());
      std::exit(1);
    }
  }
}

struct RunResult {
  double seconds = 0;
  long dots = 0;
};

RunResult runOnce(Mode mode, char** command) {
  const auto start = std::chrono::steady_clock::now();
  Child child = mode == Mode::Terminal ? spawnOnTerminal(command) : spawnWithPipes(command, mode == Mode::EndOfInput);
  std::string output;
  std::size_t at = 0;
  if (mode != Mode::EndOfInput) {
    at = readUntil(child.output, output, kFirstStepShown, 0);
    if (write(child.input, "P", 1) != 1) fail("write");
  }
  at = readUntil(child.output, output, kContinuousBanner, at);
  const std::size_t portEnd = readUntil(child.output, output, kPortLine, at);
  const auto end = std::chrono::steady_clock::now();
  const long dots = std::count(output.begin() + static_cast<std::ptrdiff_t>(at),
                               output.begin() + static_cast<std::ptrdiff_t>(portEnd), '.');

  // Let the debugger finish: X on a terminal, the end of input on a pipe.
  if (mode == Mode::Terminal) {
    if (write(child.input, "X", 1) != 1) fail("write");
  } else if (child.input >= 0) {
    close(child.input);
  }
  while (readMore(child.output, output)) {
  }
  close(child.output);
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the debugger did not end with status 0\n");
    std::exit(1);
  }
  return {std::chrono::duration<double>(end - start).count(), dots};
}

bool parseMode(std::string_view text, Mode& mode) {
  if (text == "pipe")
    mode = Mode::Pipe;
  else if (text == "eof")
    mode = Mode::EndOfInput;
  else if (text == "terminal")
    mode = Mode::Terminal;
  else
    return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Mode mode{};
  if (argc < 7 || !parseMode(argv[1], mode) || std::atoi(argv[2]) < 1 || std::string_view(argv[4]) != "--") {
    std::fprintf(stderr, "usage: %s pipe|eof|terminal RUNS STEPS -- NUVRADBG PROGRAM.coe\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[2]);
  const double steps = std::atof(argv[3]);
  // The first step runs before P is read and the port step is shown, not counted.
  const long expectedDots = (static_cast<long>(steps) - 2) / 1000;
  char** command = argv + 5;

  std::vector<double> rates;
  for (int i = 0; i < runs; ++i) {
    const RunResult result = runOnce(mode, command);
    if (result.dots != expectedDots) {
      std::fprintf(stderr, "%ld progress dots, expected %ld\n", result.dots, expectedDots);
      return 1;
    }
    rates.push_back(steps / result.seconds);
    std::printf("  %-8s run %d: %.3f s, %.1f million steps/s\n", argv[1], i + 1, result.seconds, rates.back() / 1e6);
  }
  std::sort(rates.begin(), rates.end());
  const std::size_t n = rates.size();
  const double median = n % 2 ? rates[n / 2] : (rates[n / 2 - 1] + rates[n / 2]) / 2;
  std::printf("%-8s median %.1f million steps/s over %d runs\n", argv[1], median / 1e6, runs);
  return 0;
}
