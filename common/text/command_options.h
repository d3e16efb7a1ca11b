#pragma once
// The options before the file name, as nuvrasm and nuvradbg read them. Arguments that begin
// with "-" are options, up to the first argument that does not, or up to "--", which ends them
// (so a name that begins with "-" comes after "--"). Long options are written out in full, a
// value as the next argument or after "=" ("--break 10", "--break=10"); short options stand
// one per argument. None is read after the name: the remaining arguments are the name, joined
// as the command tail is (common/text/command_tail.h). "--help" and "--version" are known to
// every program.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

struct OptionSpec {
  std::string_view longName;  // without the leading "--"
  char shortName = '\0';      // '\0' for none
  bool takesValue = false;
};

struct GivenOption {
  const OptionSpec* spec;
  std::string value;  // empty for an option without a value
};

struct CommandOptions {
  enum class Answer { None, Help, Version };
  Answer answer = Answer::None;        // the first of --help and --version, whatever else is given
  std::vector<GivenOption> given;      // in command-line order
  std::optional<std::string> refused;  // the first argument that is no option of the table,
                                       // or an option whose value is missing
  std::string nameTail;
};

CommandOptions readCommandOptions(const std::vector<std::string>& arguments, std::span<const OptionSpec> table);

// The two standard-error lines about a refused option, each without its line feed:
// "PROGRAM: unknown option 'TEXT'" and "Try 'PROGRAM --help' for more information.".
std::vector<std::string> refusedOptionLines(std::string_view program, std::string_view text);

}  // namespace nuvra
