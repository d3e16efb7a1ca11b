// A breakpoint on a terminal, as a user meets it: the counter example assembled, the debugger
// started with --break on its label outer, and keys typed one at a time. P runs to the step
// that leads to the breakpoint, which is shown with the breakpoint line; P again runs through
// the breakpoint to the next time.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "built_programs.h"
#include "process_runner.h"
#include "pty_session.h"
#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

using namespace std::chrono_literals;

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(DebuggerBreakpointTerminal, PRunsToTheStepBeforeTheBreakpointEachTime) {
  if (kDebugger.empty() || kAssembler.empty()) GTEST_SKIP() << "the programs are not built";
  ScopedTempDir dir;
  std::filesystem::copy_file(std::filesystem::path(NUVRA_SOURCE_DIR) / "examples" / "counter.nvx",
                             dir.path() / "counter.nvx");
  std::filesystem::copy_file(std::filesystem::path(NUVRA_SOURCE_DIR) / "data" / "nuvrasm.dat",
                             dir.path() / "nuvrasm.dat");
  RunOptions inDir;
  inDir.workingDirectory = dir.path();
  ASSERT_EQ(runProgram(kAssembler, {"counter"}, inDir).exitStatus, 0);

  PtySession session(dir, kDebugger, {"--break", "outer", "counter"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitFor("INTERRUPT_ENABLED = 0")) << session.output();
  ASSERT_TRUE(session.waitForKeyMode());
  // Steps 2 and 3 (the OUTPUT), then continuous execution from LOAD s2 at 03 on.
  session.type("SS");
  ASSERT_TRUE(session.waitFor("OUTPUT s0,01")) << session.output();
  session.type("P");
  ASSERT_TRUE(session.waitFor("*** Breakpoint at 04 outer ***")) << session.output();
  const std::size_t first = session.output().find("*** Breakpoint at 04 outer ***");
  EXPECT_NE(session.output().rfind("ADDRESS = 03    INSTRUCTION = 0203    LOAD s2,03", first), std::string::npos);

  // Through the breakpoint, round the delay's inner loop, to JUMP NZ at 08, which leads to it.
  std::this_thread::sleep_for(50ms);
  session.type("P");
  ASSERT_TRUE(session.waitFor("ADDRESS = 08    INSTRUCTION = 9504    JUMP NZ,04")) << session.output();
  for (int i = 0; i < 200 && occurrences(session.output(), "*** Breakpoint at 04 outer ***") < 2; ++i)
    session.waitFor("\x01never", 50ms);  // the rest of the stop's text
  EXPECT_EQ(occurrences(session.output(), "*** Breakpoint at 04 outer ***"), 2) << session.output();
  session.type("X");
  const int status = session.wait();
  ASSERT_NE(status, -1) << session.output();
  EXPECT_EQ(shellStatus(status), 0);
  EXPECT_NE(session.output().find("NUVRADBG complete."), std::string::npos);
  EXPECT_TRUE(session.settingsRestored());
}

}  // namespace
}  // namespace nuvra_test
