// The line on standard error that goes with every failure block: the program, the file
// concerned and what went wrong, in the system's words or a plain sentence.

#include <gtest/gtest.h>

#include "common/failure/exit_status.h"
#include "debugger/app/driver.h"
#include "debugger/app/failure_reporter.h"
#include "expected_dialogue.h"
#include "tests/support/debugger/scripted_platform.h"

namespace nuvradbg {
namespace {

using namespace nuvra_test::dbg;

// The run as main runs it; the standard-error lines it left.
std::string diagnosticsOf(ScriptedPlatform& platform, const std::string& argument) {
  const std::vector<std::string> arguments{argument};
  try {
    EXPECT_EQ(runDebugger(arguments, platform), nuvra::exit_status::kSuccess);
  } catch (const FatalError& failure) {
    reportFailure(failure, programFileName(arguments), platform);
  }
  return platform.diagnostics();
}

std::string linesOfCoe(int count) {
  std::string file;
  for (int i = 0; i < count; ++i) file += "0000, 0000\r\n";
  return file;
}

std::array<std::string, 256> programWith(std::initializer_list<std::pair<int, std::string>> words) {
  std::array<std::string, 256> program = allWords("0000");
  for (const auto& [address, word] : words) program[address] = word;
  return program;
}

struct FailureCase {
  const char* name;
  std::string argument;
  std::string file;  // the contents of prog.coe; none when empty
  std::string keys;
  std::vector<std::string> replies;
  std::string expected;
};
std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

class FailureLine : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureLine, NamesTheFileAndWhatWentWrong) {
  const FailureCase& c = GetParam();
  ScriptedPlatform platform;
  if (!c.file.empty()) platform.addFile("prog.coe", c.file);
  platform.typeKeys(c.keys);
  for (const std::string& reply : c.replies) platform.addReply(reply);
  EXPECT_EQ(diagnosticsOf(platform, c.argument), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Debugger, FailureLine,
    testing::Values(
        FailureCase{"clean_run_is_quiet", "prog", coeFile(allWords("0000")), "SX", {}, ""},
        FailureCase{"missing_file", "Gone", "", "", {}, "nuvradbg: gone.coe: No such file or directory\n"},
        FailureCase{"too_few_lines",
                    "prog",
                    linesOfCoe(21),
                    "",
                    {},
                    "nuvradbg: prog.coe: the file has only 21 lines; 22 are needed\n"},
        FailureCase{
            "one_line", "prog", linesOfCoe(1), "", {}, "nuvradbg: prog.coe: the file has only 1 line; 22 are needed\n"},
        FailureCase{"line_over_the_bound",
                    "prog",
                    linesOfCoe(3) + std::string(1048577, '0') + "\n",
                    "",
                    {},
                    "nuvradbg: prog.coe: line 4 is longer than 1048576 bytes\n"},
        // 0 is LOAD sX,kk: G is no register digit. The first word runs before any key.
        FailureCase{"bad_first_register_digit",
                    "prog",
                    coeFile(programWith({{0, "0G05"}})),
                    "",
                    {},
                    "nuvradbg: prog.coe: the word 0G05 at address 00 has the register digit G, which is not 0 to F\n"},
        // C...0 is LOAD sX,sY: the second register digit Z fails at the third step.
        FailureCase{"bad_second_register_digit",
                    "prog",
                    coeFile(programWith({{2, "C1Z0"}})),
                    "SS",
                    {},
                    "nuvradbg: prog.coe: the word C1Z0 at address 02 has the register digit Z, which is not 0 to F\n"},
        // A vector line cut short after its second word: that word is only E (OUTPUT sX,pp).
        FailureCase{"short_word",
                    "prog",
                    linesOfCoe(6) + "0000, E\r\n" + linesOfCoe(15),
                    "S",
                    {},
                    "nuvradbg: prog.coe: the word E at address 01 has no register digit\n"},
        // A is INPUT sX,pp: the input ends where its value is asked for.
        FailureCase{"input_ended_at_the_prompt",
                    "prog",
                    coeFile(programWith({{1, "A010"}})),
                    "S",
                    {},
                    "nuvradbg: standard input: the input ended at the INPUT prompt\n"},
        FailureCase{"reply_over_the_bound",
                    "prog",
                    coeFile(programWith({{1, "A010"}})),
                    "S",
                    {std::string(1048577, '7')},
                    "nuvradbg: standard input: the reply at the INPUT prompt is longer than 1048576 bytes\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvradbg
