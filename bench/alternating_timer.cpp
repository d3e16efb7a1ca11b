// Times two commands against each other: runs them alternately, so both see the same machine
// load, and prints the median wall time of each and their ratio.
//
//   alternating_timer RUNS -- COMMAND_A ARGS... -- COMMAND_B ARGS...
//
// Both commands run in the current directory with standard input, output and error on
// /dev/null. A command that fails to start or exits with a non-zero status stops the timer.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Command = std::vector<char*>;

double runOnce(const Command& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, command[0], &actions, nullptr, command.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", command[0]);
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s did not end with status 0\n", command[0]);
    std::exit(1);
  }
  return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Splits "-- A... -- B..." into two null-terminated argument vectors.
bool splitCommands(int argc, char** argv, Command& a, Command& b) {
  Command* current = nullptr;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--") {
      current = current == nullptr ? &a : &b;
      continue;
    }
    if (current == nullptr) return false;
    current->push_back(argv[i]);
  }
  if (a.empty() || b.empty()) return false;
  a.push_back(nullptr);
  b.push_back(nullptr);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Command a, b;
  const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
  if (runs < 1 || !splitCommands(argc, argv, a, b)) {
    std::fprintf(stderr, "usage: %s RUNS -- COMMAND_A ARGS... -- COMMAND_B ARGS...\n", argv[0]);
    return 2;
  }
  runOnce(a);  // warm the page cache and the dynamic loader's files
  runOnce(b);
  std::vector<double> timesA, timesB;
  for (int i = 0; i < runs; ++i) {
    timesA.push_back(runOnce(a));
    timesB.push_back(runOnce(b));
  }
  const double medianA = median(timesA);
  const double medianB = median(timesB);
  std::printf("%-40s median %8.1f us over %d runs\n", a[0], medianA, runs);
  std::printf("%-40s median %8.1f us over %d runs\n", b[0], medianB, runs);
  std::printf("ratio %.2f\n", medianA / medianB);
  return 0;
}
