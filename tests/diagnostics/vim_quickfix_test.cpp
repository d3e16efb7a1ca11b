// The assembler's standard error read by a real Vim, as a user reads it with :cfile (or :make):
// the quickfix list must hold the source file, the line and, with Vim's gcc error format, the
// kind of each entry.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "process_runner.h"
#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

bool vimAvailable() { return std::system("command -v vim >/dev/null 2>&1") == 0; }

class VimQuickfix : public testing::Test {
 protected:
  void SetUp() override {
#ifndef NUVRASM_BINARY
    GTEST_SKIP() << "nuvrasm is not built";
#else
    if (!vimAvailable()) GTEST_SKIP() << "vim is not installed (.ci/run installs it)";
    // A warning on line 2 (CR LF line ends, an empty line counted) and an error on line 5.
    dir_.write("prog.nvx", "; counter\r\nab: LOAD s0, 05\r\n\r\nADD s0, 01\r\nJUMP nowhere\r\n");
    RunOptions options;
    options.workingDirectory = dir_.path();
    const RunResult run = runProgram(NUVRASM_BINARY, {"prog"}, options);
    ASSERT_EQ(run.exitStatus, 1);
    dir_.write("errors.txt", run.err);
#endif
  }

  // Each quickfix entry as "file|line|kind|valid", one a line, after the Ex commands given.
  std::string quickfixAfter(const std::string& setup) {
    const std::string script =
        setup +
        "cfile errors.txt\n"
        "call writefile(map(getqflist(), {_, e -> bufname(e.bufnr) . '|' . e.lnum . '|' . e.type . '|' . e.valid}), "
        "'quickfix.txt')\n"
        "qa!\n";
    dir_.write("script.vim", script);
    RunOptions options;
    options.workingDirectory = dir_.path();
    const RunResult vim =
        runProgram("/bin/sh", {"-c", "exec vim -es -N -u NONE -i NONE -S script.vim </dev/null"}, options);
    EXPECT_FALSE(vim.timedOut);
    return dir_.read("quickfix.txt");
  }

  ScopedTempDir dir_;
};

TEST_F(VimQuickfix, GccErrorFormatGivesFileLineAndKind) {
  EXPECT_EQ(quickfixAfter("compiler gcc\n"), "prog.nvx|2|w|1\nprog.nvx|5|e|1\n");
}

TEST_F(VimQuickfix, DefaultErrorFormatGivesFileAndLine) {
  EXPECT_EQ(quickfixAfter(""), "prog.nvx|2||1\nprog.nvx|5||1\n");
}

}  // namespace
}  // namespace nuvra_test
