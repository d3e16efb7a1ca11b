// The assembler's diagnostics on a terminal, as compilers show theirs: the place bold, "error:"
// bold red, "warning:" bold magenta, "note:" bold cyan, and a last line that counts the errors
// and warnings. NO_COLOR set to a non-empty value, or TERM=dumb, turns the colours off (not the
// count); into a pipe go neither. No byte quoted from the source drives the terminal.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "built_programs.h"
#include "process_runner.h"
#include "pty_session.h"
#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

// A warning on line 1, an error with a note on line 2, and on line 3 an error about a label that
// holds the bytes that clear a terminal.
const std::string kSource = "ab: LOAD s0, 05\nLAOD s1, 05\na\x1b[2Jb: RETURN\n";

const std::string kBold = "\x1b[1m";
const std::string kBoldRed = "\x1b[1;31m";
const std::string kBoldMagenta = "\x1b[1;35m";
const std::string kBoldCyan = "\x1b[1;36m";
const std::string kPlain = "\x1b[0m";

const std::string kWarningText = "label 'ab' is read as the number AB in an operand, so no operand can refer to it";
const std::string kErrorText = "Could not determine instruction type for above line.";
const std::string kNoteText = "did you mean 'LOAD'?";
const std::string kLabelText =
    "Label: a?[2Jb contains illegal characters. Valid caharcters are 'a' to 'z', 'A' to 'Z', '0' to '9', and "
    "underscore. Labels are case sensitive and must not contain spaces.";
const std::string kCount = "2 errors and 1 warning.";

std::string coloured(const std::string& place, const std::string& colour, const std::string& kind,
                     const std::string& text) {
  return kBold + "prog.nvx:" + place + ":" + kPlain + " " + colour + kind + ":" + kPlain + " " + text + "\r\n";
}

// Each escape sequence in the text that is none of the colours.
std::vector<std::string> foreignEscapes(const std::string& text) {
  std::vector<std::string> foreign;
  for (std::size_t at = text.find('\x1b'); at != std::string::npos; at = text.find('\x1b', at + 1)) {
    bool known = false;
    for (const std::string& sequence : {kBold, kBoldRed, kBoldMagenta, kBoldCyan, kPlain}) {
      known = known || text.compare(at, sequence.size(), sequence) == 0;
    }
    if (!known) foreign.push_back(text.substr(at, 6));
  }
  return foreign;
}

class DiagnosticsOnATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kAssembler.empty()) GTEST_SKIP() << "nuvrasm is not built";
    dir_.write("prog.nvx", kSource);
  }

  // The whole terminal output of one run with the given environment (a null value unsets).
  std::string runWith(const char* noColor, const char* term) {
    PtySession session(dir_, [&] {
      noColor == nullptr ? ::unsetenv("NO_COLOR") : ::setenv("NO_COLOR", noColor, 1);
      term == nullptr ? ::unsetenv("TERM") : ::setenv("TERM", term, 1);
      PtySession::execute({kAssembler, "prog"});
      return 127;
    });
    EXPECT_TRUE(session.started());
    const int status = session.wait();
    EXPECT_EQ(shellStatus(status), 1) << session.output();
    return session.output();
  }

  void expectColoured(const std::string& output) {
    EXPECT_NE(output.find(coloured("1", kBoldMagenta, "warning", kWarningText) +
                          coloured("2", kBoldRed, "error", kErrorText) + coloured("2", kBoldCyan, "note", kNoteText) +
                          coloured("3", kBoldRed, "error", kLabelText) + kCount + "\r\n"),
              std::string::npos)
        << output;
    EXPECT_TRUE(output.ends_with(kCount + "\r\n")) << output;
    EXPECT_EQ(foreignEscapes(output), std::vector<std::string>{}) << output;
  }

  void expectPlain(const std::string& output) {
    EXPECT_NE(output.find("prog.nvx:1: warning: " + kWarningText + "\r\nprog.nvx:2: error: " + kErrorText +
                          "\r\nprog.nvx:2: note: " + kNoteText + "\r\nprog.nvx:3: error: " + kLabelText + "\r\n" +
                          kCount + "\r\n"),
              std::string::npos)
        << output;
    EXPECT_TRUE(output.ends_with(kCount + "\r\n")) << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
  }

  ScopedTempDir dir_;
};

TEST_F(DiagnosticsOnATerminal, AreColouredAndCounted) { expectColoured(runWith(nullptr, "xterm")); }

TEST_F(DiagnosticsOnATerminal, AreColouredWithoutTermAndWithAnEmptyNoColor) { expectColoured(runWith("", nullptr)); }

TEST_F(DiagnosticsOnATerminal, ArePlainWithNoColor) { expectPlain(runWith("1", "xterm")); }

TEST_F(DiagnosticsOnATerminal, ArePlainOnADumbTerminal) { expectPlain(runWith(nullptr, "dumb")); }

TEST_F(DiagnosticsOnATerminal, OneErrorIsCountedInTheSingular) {
  dir_.write("prog.nvx", "NOP\n");
  const std::string output = runWith("1", "xterm");
  EXPECT_TRUE(output.ends_with("prog.nvx:1: error: " + kErrorText + "\r\n1 error.\r\n")) << output;
}

TEST_F(DiagnosticsOnATerminal, AreNeitherColouredNorCountedInAPipe) {
  RunOptions options;
  options.workingDirectory = dir_.path();
  const RunResult run = runProgram(kAssembler, {"prog"}, options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "prog.nvx:1: warning: " + kWarningText + "\nprog.nvx:2: error: " + kErrorText +
                         "\nprog.nvx:2: note: " + kNoteText + "\nprog.nvx:3: error: " + kLabelText + "\n");
}

}  // namespace
}  // namespace nuvra_test
