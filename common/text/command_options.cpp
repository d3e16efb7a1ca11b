#include "common/text/command_options.h"

#include "common/text/command_tail.h"
#include "common/text/joined.h"

namespace nuvra {
namespace {

constexpr std::string_view kEndOfOptions = "--";

const OptionSpec* findLong(std::string_view name, std::span<const OptionSpec> table) {
  for (const OptionSpec& spec : table)
    if (spec.longName == name) return &spec;
  return nullptr;
}

const OptionSpec* findShort(char name, std::span<const OptionSpec> table) {
  for (const OptionSpec& spec : table)
    if (spec.shortName != '\0' && spec.shortName == name) return &spec;
  return nullptr;
}

void refuse(CommandOptions& options, std::string_view text) {
  if (!options.refused) options.refused = std::string(text);
}

void answer(CommandOptions& options, CommandOptions::Answer wanted) {
  if (options.answer == CommandOptions::Answer::None) options.answer = wanted;
}

}  // namespace

CommandOptions readCommandOptions(const std::vector<std::string>& arguments, std::span<const OptionSpec> table) {
  CommandOptions options;
  std::size_t next = 0;
  bool ended = false;
  while (next < arguments.size() && arguments[next].starts_with('-')) {
    const std::string_view argument = arguments[next++];
    if (argument == kEndOfOptions) {
      ended = true;
      break;
    }
    if (argument == "--help") {
      answer(options, CommandOptions::Answer::Help);
      continue;
    }
    if (argument == "--version") {
      answer(options, CommandOptions::Answer::Version);
      continue;
    }
    const bool isLong = argument.starts_with(kEndOfOptions);
    const std::size_t equals = isLong ? argument.find('=') : std::string_view::npos;
    const OptionSpec* spec = isLong                 ? findLong(argument.substr(2, equals - 2), table)
                             : argument.size() == 2 ? findShort(argument[1], table)
                                                    : nullptr;
    if (spec == nullptr || (equals != std::string_view::npos && !spec->takesValue)) {
      refuse(options, argument);
      continue;
    }
    GivenOption given{spec, {}};
    if (equals != std::string_view::npos) {
      given.value = argument.substr(equals + 1);
    } else if (spec->takesValue) {
      if (next == arguments.size()) {
        refuse(options, argument);
        continue;
      }
      given.value = arguments[next++];
    }
    options.given.push_back(std::move(given));
  }
  options.nameTail = commandTail(std::vector<std::string>(arguments.begin() + next, arguments.end()));
  // A tail of exactly --help or --version that comes from no option (leading blanks, empty
  // arguments) is answered as it always was; after "--" it is a name.
  if (!ended && options.given.empty() && !options.refused) {
    if (options.nameTail == "--help") answer(options, CommandOptions::Answer::Help);
    if (options.nameTail == "--version") answer(options, CommandOptions::Answer::Version);
  }
  return options;
}

std::vector<std::string> refusedOptionLines(std::string_view program, std::string_view text) {
  return {joined(program, ": unknown option '", text, "'"), joined("Try '", program, " --help' for more information.")};
}

}  // namespace nuvra
