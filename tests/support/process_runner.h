#pragma once
// Runs a built program the way a build script would: arguments, bytes on standard input
// (closed after them), standard output and standard error captured, a working directory.
// A run that does not end within the time limit is killed and marked timedOut, so a hang
// fails the test instead of stalling the suite.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace nuvra_test {

struct RunResult {
  std::string out;  // standard output
  std::string err;  // standard error
  int exitStatus = -1;  // the exit status, or 128 + signal when killed by a signal
  bool timedOut = false;
};

struct RunOptions {
  std::filesystem::path workingDirectory;  // empty: the current one
  std::string input;                       // bytes for standard input
  bool closeInput = true;                  // false: keep standard input open (a pipe without data)
  std::chrono::milliseconds timeLimit{20000};
};

RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const RunOptions& options = {});

}  // namespace nuvra_test
