#include "common/text/command_options.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

constexpr OptionSpec kTable[] = {
    {"quiet", 'q', false},
    {"break", 'b', true},
};

struct Case {
  std::vector<std::string> arguments;
  std::string given;  // each option as "name=value;" in order
  std::string nameTail;
  std::optional<std::string> refused = std::nullopt;
  CommandOptions::Answer answer = CommandOptions::Answer::None;
};

std::string givenText(const CommandOptions& options) {
  std::string text;
  for (const GivenOption& given : options.given) text += std::string(given.spec->longName) + "=" + given.value + ";";
  return text;
}

TEST(CommandOptions, OptionsStandBeforeTheNameOnly) {
  using Answer = CommandOptions::Answer;
  const Case cases[] = {
      // Without options the tail is as it always was.
      {{"prog"}, "", "prog"},
      {{"my", "prog"}, "", "my prog"},
      {{"  lead", "-q"}, "", "lead -q"},
      {{}, "", ""},
      {{"", "-q"}, "", "-q"},
      // Long and short forms, a value as the next argument or after '='.
      {{"-q", "prog"}, "quiet=;", "prog"},
      {{"--quiet", "--break", "10", "-b", "loop", "my", "prog"}, "quiet=;break=10;break=loop;", "my prog"},
      {{"--break=1F", "prog"}, "break=1F;", "prog"},
      {{"--break=", "prog"}, "break=;", "prog"},
      {{"--break", "-q", "prog"}, "break=-q;", "prog"},
      // None after the name; "--" ends them and lets a name begin with '-'.
      {{"prog", "--quiet"}, "", "prog --quiet"},
      {{"-q", "--", "-prog"}, "quiet=;", "-prog"},
      {{"--", "--help"}, "", "--help"},
      {{"--"}, "", ""},
      // Refused: unknown, abbreviated, bundled, a value where none is taken, a missing value.
      {{"--quit", "prog"}, "", "prog", "--quit"},
      {{"--qui", "prog"}, "", "prog", "--qui"},
      {{"-qb", "prog"}, "", "prog", "-qb"},
      {{"-Q", "prog"}, "", "prog", "-Q"},
      {{"-", "prog"}, "", "prog", "-"},
      {{"--quiet=yes", "prog"}, "", "prog", "--quiet=yes"},
      {{"-q", "--break"}, "quiet=;", "", "--break"},
      {{"--x", "--y", "prog"}, "", "prog", "--x"},
      // --help and --version among the options win over everything else.
      {{"--help"}, "", "", std::nullopt, Answer::Help},
      {{"-q", "--version", "prog"}, "quiet=;", "prog", std::nullopt, Answer::Version},
      {{"--bad", "--help", "--version"}, "", "", "--bad", Answer::Help},
      {{"  --help"}, "", "--help", std::nullopt, Answer::Help},
      {{"", "--version"}, "", "--version", std::nullopt, Answer::Version},
      {{"prog", "--help"}, "", "prog --help"},
      {{"--help=1"}, "", "", "--help=1"},
  };
  for (const Case& c : cases) {
    const CommandOptions options = readCommandOptions(c.arguments, kTable);
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(givenText(options), c.given) << shown;
    EXPECT_EQ(options.nameTail, c.nameTail) << shown;
    EXPECT_EQ(options.refused, c.refused) << shown;
    EXPECT_EQ(options.answer, c.answer) << shown;
  }
}

TEST(CommandOptions, ARefusedOptionIsNamedWithAPointerToHelp) {
  EXPECT_EQ(refusedOptionLines("nuvrasm", "-x"),
            (std::vector<std::string>{"nuvrasm: unknown option '-x'", "Try 'nuvrasm --help' for more information."}));
}

}  // namespace
}  // namespace nuvra
