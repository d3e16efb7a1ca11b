#pragma once
// The program's command line: no words (or --stdio, which editors pass to name the channel)
// serves the protocol on standard input and output; --help and --version answer and end; any
// other word is a usage error.

#include <string>
#include <vector>

namespace nuvrals {

namespace exit_status {
inline constexpr int kShutDown = 0;  // exit after shutdown, or --help and --version
inline constexpr int kEnded = 1;     // exit without shutdown, or the end of the input
inline constexpr int kUsage = 2;     // a word the program does not take
}  // namespace exit_status

struct CommandLine {
  enum class Action { Serve, Help, Version, Usage };
  Action action = Action::Serve;
  std::string text;  // what --help, --version or a usage error print
};

// `arguments` are the words after the program name.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

}  // namespace nuvrals
