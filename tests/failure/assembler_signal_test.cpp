// The built nuvrasm held up by a FIFO on a pseudo-terminal: what it has printed so far is on the
// screen while it waits, and any signal that ends it removes the temporary files it was
// writing before it ends by that signal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "built_programs.h"
#include "pty_session.h"
#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = "start: LOAD s0, 05\nJUMP start\n";
const std::string kHexLine = "Writing HEX file for simulation utilities 'prog.hex'.";
const std::string kPass7Line = "PASS 7 - Writing EDIF program ROM design file 'prog.edn'.";

std::string shippedTemplate() { return readFile(fs::path(NUVRA_SOURCE_DIR) / "data" / "nuvrasm.dat"); }

// The source, and `fifo` made a FIFO (the template or an output); the template otherwise.
void prepare(const ScopedTempDir& dir, const std::string& fifo) {
  dir.write("prog.nvx", kProgram);
  if (fifo != "nuvrasm.dat") dir.write("nuvrasm.dat", shippedTemplate());
  ASSERT_EQ(::mkfifo((dir.path() / fifo).c_str(), 0600), 0);
}

struct SignalCase {
  const char* what;
  int signalNumber;
};
std::ostream& operator<<(std::ostream& out, const SignalCase& c) { return out << c.what; }

class AssemblerSignal : public ::testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    if (kAssembler.empty()) GTEST_SKIP() << "nuvrasm is not built";
  }
  ScopedTempDir dir_;
};

// Pass 6 has its .coe file open under a temporary name while it waits to open the FIFO of the
// .hex file.
TEST_P(AssemblerSignal, RemovesTheTemporaryFilesAndEndsByTheSignal) {
  const SignalCase& c = GetParam();
  if (c.signalNumber == SIGSEGV && kFaultsReportedBySanitizer) GTEST_SKIP() << "the sanitizer reports faults";
  prepare(dir_, "prog.hex");
  PtySession session(dir_, kAssembler, {"prog"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitFor(kHexLine)) << session.output();
  // Both lines of pass 6 are out before its first file is made.
  for (int i = 0; i < 1000 && hiddenNamesIn(dir_.path()).empty(); ++i) ::usleep(1000);
  ASSERT_EQ(hiddenNamesIn(dir_.path()).size(), 1u) << "the temporary file of prog.coe";
  session.signal(c.signalNumber);
  const int status = session.wait();
  ASSERT_NE(status, -1) << "no end after the signal\n" << session.output();
  EXPECT_EQ(shellStatus(status), 128 + c.signalNumber);
  EXPECT_EQ(hiddenNamesIn(dir_.path()), std::vector<std::string>{});
  EXPECT_FALSE(dir_.exists("prog.coe"));
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, AssemblerSignal,
                         ::testing::Values(SignalCase{"sigterm", SIGTERM}, SignalCase{"sighup", SIGHUP},
                                           SignalCase{"sigusr1", SIGUSR1}, SignalCase{"sigusr2", SIGUSR2},
                                           SignalCase{"sigalrm", SIGALRM}, SignalCase{"sigvtalrm", SIGVTALRM},
                                           SignalCase{"sigprof", SIGPROF}, SignalCase{"sigxcpu", SIGXCPU},
                                           SignalCase{"sigio", SIGIO}, SignalCase{"sigabrt", SIGABRT},
                                           SignalCase{"sigrtmin", SIGRTMIN}, SignalCase{"sigrtmax", SIGRTMAX},
                                           SignalCase{"sigsegv", SIGSEGV}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(AssemblerFifo, TheConsoleIsOnTheScreenWhileAFifoKeepsTheRunWaiting) {
  if (kAssembler.empty()) GTEST_SKIP() << "nuvrasm is not built";
  const struct {
    const char* fifo;
    std::string lastLine;  // the last console line before the FIFO is opened
    bool runWrites;        // the run writes to the FIFO (an output), or reads it (the template)
  } cases[] = {
      {"prog.hex", kHexLine, true},
      {"nuvrasm.dat", kPass7Line, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fifo);
    ScopedTempDir dir;
    prepare(dir, c.fifo);
    PtySession session(dir, kAssembler, {"prog"});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor(c.lastLine + "\r\n")) << session.output();
    // The other end, which lets the run go on.
    const int fifo = ::open((dir.path() / c.fifo).c_str(), c.runWrites ? O_RDONLY : O_WRONLY);
    ASSERT_GE(fifo, 0);
    if (c.runWrites) {
      char buffer[4096];
      while (::read(fifo, buffer, sizeof buffer) > 0) {
      }
    } else {
      const std::string text = shippedTemplate();
      ASSERT_EQ(::write(fifo, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    ::close(fifo);
    const int status = session.wait();
    ASSERT_NE(status, -1) << session.output();
    EXPECT_EQ(shellStatus(status), 0) << session.output();
    EXPECT_NE(session.output().find("NUVRASM complete."), std::string::npos);
  }
}

}  // namespace
}  // namespace nuvra_test
