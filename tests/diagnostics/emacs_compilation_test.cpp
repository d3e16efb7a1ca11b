// The assembler's standard error read by a real Emacs in compilation mode, as a user meets it
// after M-x compile: every line is a message with the source file, the line and its kind
// (Emacs counts an error as 2 and a warning as 1).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "built_programs.h"
#include "process_runner.h"
#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

// Each message of errors.txt as "file|line|kind", one a line, into entries.txt.
constexpr const char* kListMessages = R"((progn
  (require 'compile)
  (find-file "errors.txt")
  (compilation-mode)
  (compilation--ensure-parse (point-max))
  (goto-char (point-min))
  (let (entries)
    (while (not (eobp))
      (let ((message (get-text-property (line-beginning-position) 'compilation-message)))
        (when message
          (let ((place (compilation--message->loc message)))
            (push (format "%s|%s|%s" (caar (compilation--loc->file-struct place))
                          (compilation--loc->line place) (compilation--message->type message))
                  entries))))
      (forward-line 1))
    (with-temp-file "entries.txt"
      (dolist (entry (nreverse entries)) (insert entry "\n")))))
)";

TEST(EmacsCompilation, EachLineIsAMessageWithFileLineAndKind) {
  if (kAssembler.empty()) GTEST_SKIP() << "nuvrasm is not built";
  if (std::system("command -v emacs >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "emacs is not installed (.ci/run installs it)";
  ScopedTempDir dir;
  // A warning on line 2 (a label that reads as a number) and an error on line 4, LF line ends.
  dir.write("prog.nvx", "; counter\nab: LOAD s0, 05\nADD s0, 01\nJUMP nowhere\n");
  RunOptions options;
  options.workingDirectory = dir.path();
  const RunResult run = runProgram(kAssembler, {"prog"}, options);
  ASSERT_EQ(run.exitStatus, 1);
  dir.write("errors.txt", run.err);
  dir.write("list.el", kListMessages);
  const RunResult emacs = runProgram("/bin/sh", {"-c", "exec emacs -Q --batch -l list.el </dev/null"}, options);
  ASSERT_FALSE(emacs.timedOut);
  EXPECT_EQ(dir.read("entries.txt"), "prog.nvx|2|1\nprog.nvx|4|2\n") << emacs.err;
}

}  // namespace
}  // namespace nuvra_test
