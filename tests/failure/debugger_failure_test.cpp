// The debugger on bad input, end to end: the built nuvradbg runs in a fresh directory with keys
// piped in (as root, as CI runs it); its dialogue and exit status are checked.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "expected_text.h"
#include "process_runner.h"
#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

namespace fs = std::filesystem;
using namespace dbg_text;

constexpr int kFailureStatus = 1;
constexpr std::size_t kLineBound = 1048576;

// A .coe file as the assembler lays it out: six header lines, sixteen lines of sixteen words.
// Words not given are 0000.
std::string coeFile(const std::vector<std::string>& words) {
  std::string text =
      "Component_Name=prog;\r\nData_width=16;\r\nDepth=256;\r\nRadix=16;\r\nDefault_Data=0000;\r\n"
      "Memory_Initialization_Vector=\r\n";
  for (std::size_t a = 0; a < 256; ++a) {
    text += a < words.size() ? words[a] : "0000";
    text += a == 255 ? ";\r\n" : (a % 16 == 15 ? ", \r\n" : ", ");
  }
  return text;
}

// A .coe file whose data lines are given as they stand (missing lines are 16 words of 0000).
std::string coeLines(const std::vector<std::string>& dataLines) {
  std::string text = "h1\nh2\nh3\nh4\nh5\nh6\n";
  const std::string zeros =
      "0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, ";
  for (std::size_t l = 0; l < 16; ++l) text += (l < dataLines.size() ? dataLines[l] : zeros) + "\n";
  return text;
}

class DebuggerFailure : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef NUVRADBG_BINARY
    GTEST_SKIP() << "nuvradbg is not built";
#endif
  }

  RunResult debug(const std::string& argument, const std::string& keys) {
#ifdef NUVRADBG_BINARY
    RunOptions options;
    options.workingDirectory = dir_.path();
    options.input = keys;
    return runProgram(NUVRADBG_BINARY, {argument}, options);
#else
    (void)argument;
    (void)keys;
    return {};
#endif
  }

  ScopedTempDir dir_;
};

// --- The name on the command line ---------------------------------------------------------

struct NameCase {
  const char* what;
  std::string argument;
  void (*prepare)(const ScopedTempDir&);
  int code;
  std::string failureLine;  // standard error: the program, the file and the system's words
};
std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.what; }

class DebuggerProgramName : public DebuggerFailure, public ::testing::WithParamInterface<NameCase> {};

TEST_P(DebuggerProgramName, FailsBeforeReadingWithItsCode) {
  const auto& c = GetParam();
  if (c.prepare) c.prepare(dir_);
  auto result = debug(c.argument, "X");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.out, banner() + unexpected(c.code));
  EXPECT_EQ(result.exitStatus, kFailureStatus);
  EXPECT_EQ(result.err, c.failureLine + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, DebuggerProgramName,
    ::testing::Values(
        NameCase{"directory", "prog", [](const ScopedTempDir& d) { fs::create_directory(d.path() / "prog.coe"); }, 75,
                 "nuvradbg: prog.coe: Is a directory"},
        NameCase{"missing_directory", "nodir/prog", nullptr, 76, "nuvradbg: nodir/prog.coe: No such file or directory"},
        NameCase{"file_as_directory", "plain/prog", [](const ScopedTempDir& d) { d.write("plain", "x\n"); }, 76,
                 "nuvradbg: plain/prog.coe: Not a directory"},
        NameCase{"name_too_long", std::string(300, 'a'), nullptr, 64,
                 "nuvradbg: " + std::string(300, 'a') + ".coe: File name too long"},
        NameCase{"directory_name_too_long", std::string(300, 'b') + "/prog", nullptr, 64,
                 "nuvradbg: " + std::string(300, 'b') + "/prog.coe: File name too long"}),
    [](const auto& info) { return std::string(info.param.what); });

// --- Lines beyond the bound -----------------------------------------------------------------

TEST_F(DebuggerFailure, CoeLineBeyondTheBoundIsOutOfMemory) {
  std::string file = coeFile({"0A05"});
  file.insert(0, std::string(kLineBound + 1, 'h') + "\r\n");  // an overlong first header line
  dir_.write("prog.coe", file);
  auto result = debug("prog", "X");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.out, banner() + reading() + outOfMemory());
  EXPECT_EQ(result.exitStatus, kFailureStatus);
}

// A file that never ends (a link to /dev/zero) is cut at the bound of its first line.
TEST_F(DebuggerFailure, EndlessCoeIsCutAtTheBound) {
  fs::create_symlink("/dev/zero", dir_.path() / "prog.coe");
  auto result = debug("prog", "X");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.out, banner() + reading() + outOfMemory());
  EXPECT_EQ(result.exitStatus, kFailureStatus);
}

TEST_F(DebuggerFailure, CoeLineAtTheBoundIsRead) {
  std::string file = coeFile({"0A05"});
  file.erase(0, file.find('\n') + 1);
  file.insert(0, std::string(kLineBound, 'h') + "\n");  // the first header line, at the bound
  dir_.write("prog.coe", file);
  auto registers = registersAll("00");
  registers[10] = "05";
  auto result = debug("prog", "X");
  EXPECT_EQ(result.out, started() + step("00", "0A05", "LOAD sA,05", registers) + completion());
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(DebuggerFailure, PortReplyBeyondTheBoundEndsThePromptLineAndIsOutOfMemory) {
  dir_.write("prog.coe", coeFile({"A010"}));
  auto result = debug("prog", std::string(kLineBound + 1, '7') + "\nX");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.out, started() + portInputHeader("00", "A010", "INPUT s0,10", "10") + std::string(kPortPrompt) +
                            "\n" + outOfMemory());
  EXPECT_EQ(result.exitStatus, kFailureStatus);
}

// --- Malformed words --------------------------------------------------------------------------

// Each word at address 01 has a register digit outside the table (or none): the first step
// runs, the second ends the run with the out-of-limits block.
class DebuggerBadRegister : public DebuggerFailure, public ::testing::WithParamInterface<std::string> {};

TEST_P(DebuggerBadRegister, IsOutOfLimitsWhenTheWordExecutes) {
  dir_.write("prog.coe", coeLines({"0A05, " + GetParam()}));
  auto registers = registersAll("00");
  registers[10] = "05";
  auto result = debug("prog", "SSX");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.out, started() + step("00", "0A05", "LOAD sA,05", registers) + outOfLimits());
  EXPECT_EQ(result.exitStatus, kFailureStatus);
}

INSTANTIATE_TEST_SUITE_P(Words, DebuggerBadRegister,
                         ::testing::Values("0a05",  // lower-case register digit
                                           "4G01", "1z0F", "C0g0", "CAx4", "Dg0E", "F0x0", "B0?0",
                                           "0",  // a short line: the word ends before its register digit
                                           "C0"));

TEST_F(DebuggerFailure, OddDigitsInConstantsAreShownAsTheyStandAndCountAsZero) {
  // LOAD copies the text; ADD reads its odd digits as 0; a short last line leaves empty words,
  // which no group claims, so the step repeats with the previous text.
  dir_.write("prog.coe", coeLines({"0Azz, 4A01, 4Bf1"}));
  auto registers = registersAll("00");
  registers[10] = "zz";
  std::string expected = started() + step("00", "0Azz", "LOAD sA,zz", registers);
  registers[10] = "01";
  expected += step("01", "4A01", "ADD sA,01", registers);
  registers[11] = "01";  // f is not a digit: 00 + 01 = 01 (16 x 0 + 1)
  expected += step("02", "4Bf1", "ADD sB,f1", registers);
  auto result = debug("prog", "SSX");
  EXPECT_EQ(result.out, expected + completion());
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(DebuggerFailure, EmptyWordsFromShortLinesRepeatTheStep) {
  dir_.write("prog.coe", coeLines({"0A05"}));  // address 01 onwards on this line: empty words
  auto registers = registersAll("00");
  registers[10] = "05";
  auto result = debug("prog", "SSX");
  EXPECT_EQ(result.out, started() + step("00", "0A05", "LOAD sA,05", registers) +
                            step("01", "", "LOAD sA,05", registers) + step("01", "", "LOAD sA,05", registers) +
                            completion());
  EXPECT_EQ(result.exitStatus, 0);
}

// --- The end of the input ---------------------------------------------------------------------

TEST_F(DebuggerFailure, EndOfInputAtAKeyWaitActsAsX) {
  dir_.write("prog.coe", coeFile({"0A05", "0B06"}));
  auto registers = registersAll("00");
  registers[10] = "05";
  std::string expected = started() + step("00", "0A05", "LOAD sA,05", registers);
  registers[11] = "06";
  expected += step("01", "0B06", "LOAD sB,06", registers);
  auto result = debug("prog", "s");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.out, expected + completion());
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(DebuggerFailure, EndOfInputInContinuousModeRunsToThePortAndThenActsAsX) {
  dir_.write("prog.coe", coeFile({"0A05", "0B06", "EA10"}));
  auto registers = registersAll("00");
  registers[10] = "05";
  std::string expected = started() + step("00", "0A05", "LOAD sA,05", registers) +
                         lines({"", "*** Continuous Execution Mode ****", ""}) +
                         lines({"", "", "** PORT OPERATION **     PORT_ID=10   OUTPUT=05"});
  registers[11] = "06";
  expected += step("02", "EA10", "OUTPUT sA,10", registers);
  auto result = debug("prog", "P");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.out, expected + completion());
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(DebuggerFailure, EndOfInputAtThePortPromptEndsTheLineAndIsUnexpected62) {
  dir_.write("prog.coe", coeFile({"0A05", "A010"}));
  auto registers = registersAll("00");
  registers[10] = "05";
  for (const std::string keys : {"S", "S1\n"}) {  // no reply at all; a refused reply, then the end
    std::string expected = started() + step("00", "0A05", "LOAD sA,05", registers) +
                           portInputHeader("01", "A010", "INPUT s0,10", "10") + std::string(kPortPrompt) + "\n";
    if (keys.size() > 1)
      expected += lines({"", "Incorrect input - enter 2 characters", ""}) + std::string(kPortPrompt) + "\n";
    auto result = debug("prog", keys);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.out, expected + unexpected(62)) << keys;
    EXPECT_EQ(result.exitStatus, kFailureStatus);
  }
}

}  // namespace
}  // namespace nuvra_test
