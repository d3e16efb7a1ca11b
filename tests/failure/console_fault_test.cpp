// The console under faults, on the built programs. Each write of a run is made to fail in turn
// (strace's fault injection, one run per write): no such run ends with status 0, a lost console
// line is named on standard error, the assembler still writes every file and the debugger ends
// at once with its Unexpected block. A non-blocking standard output whose reader starts late
// and reads slowly is waited for: the whole transcript arrives, the status is 0, and the wait
// costs no processor time.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "built_programs.h"
#include "expected_text.h"
#include "process_runner.h"
#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kSourceDir = NUVRA_SOURCE_DIR;
const fs::path kDemoFixtures = kSourceDir / "tests" / "assembler" / "fixtures" / "demo";
const fs::path kExamples = kSourceDir / "examples";

// The worked example's source and the template, in dir; its console and files are the
// fixtures beside the source.
void placeDemoSource(const ScopedTempDir& dir) {
  dir.write("demo.nvx", readFile(kDemoFixtures / "demo.nvx"));
  dir.write("nuvrasm.dat", readFile(kSourceDir / "data" / "nuvrasm.dat"));
}

// An example program's .coe (assembled by the built assembler), keys and expected dialogue.
struct DebuggerScript {
  std::string keys;
  std::string dialogue;
};
DebuggerScript placeExample(const ScopedTempDir& dir, const std::string& name) {
  dir.write(name + ".nvx", readFile(kExamples / (name + ".nvx")));
  dir.write("nuvrasm.dat", readFile(kSourceDir / "data" / "nuvrasm.dat"));
  RunOptions options;
  options.workingDirectory = dir.path();
  EXPECT_EQ(runProgram(kAssembler, {name}, options).exitStatus, 0);
  return {readFile(kExamples / (name + ".keys")), readFile(kExamples / (name + ".dialogue"))};
}

std::string findInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string directory; std::getline(directories, directory, ':');) {
    const fs::path candidate = fs::path(directory) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// strace, when it is there and may trace (a container may forbid it).
std::string usableStrace() {
  const std::string strace = findInPath("strace");
  if (strace.empty()) return "";
  return runProgram(strace, {"-f", "-o", "/dev/null", "/bin/true"}).exitStatus == 0 ? strace : "";
}

enum class FailedWrite {
  None,        // the run made fewer writes than the one to fail
  Console,     // standard output
  OutputFile,  // a file in the run's directory
  Runtime,     // a write of the language runtime, not of the program (a sanitizer's probe)
};

struct InjectedRun {
  RunResult run;
  FailedWrite failed = FailedWrite::None;
};

// The program with its `nth` write failing with ENOSPC.
InjectedRun runWithFailingWrite(const std::string& strace, const ScopedTempDir& dir, const std::string& program,
                                const std::vector<std::string>& arguments, const std::string& input, int nth) {
  const fs::path log = dir.path() / "strace.log";
  // -y: each descriptor shown with what it is, write(3</tmp/.../demo.log>, ...
  std::vector<std::string> straceArguments = {"-f", "-y", "-o", log.string(), "-e", "trace=write"};
  // The leak checker of a sanitizer build cannot work under ptrace.
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  straceArguments.push_back("-E");
  straceArguments.push_back(std::string("ASAN_OPTIONS=") + (sanitizerOptions != nullptr ? sanitizerOptions : "") +
                            ":detect_leaks=0");
  straceArguments.push_back("-e");
  straceArguments.push_back("inject=write:error=ENOSPC:when=" + std::to_string(nth));
  straceArguments.push_back(program);
  straceArguments.insert(straceArguments.end(), arguments.begin(), arguments.end());
  RunOptions options;
  options.workingDirectory = dir.path();
  options.input = input;
  InjectedRun result;
  result.run = runProgram(strace, straceArguments, options);
  const std::string trace = readFile(log);
  std::smatch match;
  static const std::regex kInjected(R"(write\((\d+)<([^>\n]*)>,[^\n]*\(INJECTED\))");
  if (std::regex_search(trace, match, kInjected)) {
    const bool inDirectory = match[2].str().starts_with(dir.path().string() + "/");
    result.failed = match[1] == "1" ? FailedWrite::Console
                    : inDirectory   ? FailedWrite::OutputFile
                                    : FailedWrite::Runtime;
  }
  fs::remove(log);
  return result;
}

constexpr int kMostWrites = 300;  // far more than either run makes

class ConsoleFault : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kDebugger.empty() || kAssembler.empty()) GTEST_SKIP() << "the programs are not built";
  }
};

// The worked example with enough comment lines that its console takes several writes.
std::string longSource() {
  std::string source = readFile(kDemoFixtures / "demo.nvx");
  for (int i = 0; i < 200; ++i) source += "; a comment line that makes the console long enough for several writes\r\n";
  return source;
}

const std::vector<std::string> kOutputFiles = {"format.nvx", "long.log", "long.coe", "long.hex", "long.edn"};

TEST_F(ConsoleFault, EveryFailingWriteOfTheAssemblerFailsTheRun) {
  const std::string strace = usableStrace();
  if (strace.empty()) GTEST_SKIP() << "strace cannot run here";
  struct LostConsole {
    int nth;
    std::string out;
    std::vector<std::string> files;
  };
  std::vector<LostConsole> lostConsoles;
  InjectedRun complete;
  for (int nth = 1; nth <= kMostWrites; ++nth) {
    ScopedTempDir dir;
    dir.write("long.nvx", longSource());
    dir.write("nuvrasm.dat", readFile(kSourceDir / "data" / "nuvrasm.dat"));
    InjectedRun injected = runWithFailingWrite(strace, dir, kAssembler, {"long"}, "", nth);
    SCOPED_TRACE("write " + std::to_string(nth) + " failing\n" + injected.run.err);
    if (injected.failed == FailedWrite::None) {
      complete = std::move(injected);  // every write went through
      break;
    }
    if (injected.failed == FailedWrite::Runtime) continue;
    EXPECT_EQ(injected.run.exitStatus, 1);
    if (injected.failed == FailedWrite::OutputFile) continue;  // its own failure block
    EXPECT_EQ(injected.run.err, "nuvrasm: standard output: No space left on device\n");
    LostConsole lost{nth, injected.run.out, {}};
    for (const std::string& name : kOutputFiles) lost.files.push_back(dir.read(name));
    lostConsoles.push_back(std::move(lost));
  }
  ASSERT_EQ(complete.run.exitStatus, 0) << "no run without a failing write";
  EXPECT_EQ(complete.run.err, "");
  const std::string& console = complete.run.out;
  ASSERT_GE(console.size(), asm_text::completion().size());
  EXPECT_EQ(console.substr(console.size() - asm_text::completion().size()), asm_text::completion());
  EXPECT_GE(lostConsoles.size(), 3u) << "the console was written in fewer pieces than meant";
  ScopedTempDir reference;
  reference.write("long.nvx", longSource());
  reference.write("nuvrasm.dat", readFile(kSourceDir / "data" / "nuvrasm.dat"));
  RunOptions options;
  options.workingDirectory = reference.path();
  ASSERT_EQ(runProgram(kAssembler, {"long"}, options).exitStatus, 0);
  for (const LostConsole& lost : lostConsoles) {
    SCOPED_TRACE("console write lost: write " + std::to_string(lost.nth));
    // The console is given up where it broke, with nothing after the gap; the files are all
    // written as by a complete run.
    EXPECT_LT(lost.out.size(), console.size());
    EXPECT_EQ(console.compare(0, lost.out.size(), lost.out), 0);
    for (std::size_t f = 0; f < kOutputFiles.size(); ++f) {
      EXPECT_EQ(lost.files[f], reference.read(kOutputFiles[f])) << kOutputFiles[f];
      EXPECT_FALSE(lost.files[f].empty()) << kOutputFiles[f];
    }
  }
}

TEST_F(ConsoleFault, EveryFailingWriteOfTheDebuggerFailsTheRunAtOnce) {
  const std::string strace = usableStrace();
  if (strace.empty()) GTEST_SKIP() << "strace cannot run here";
  ScopedTempDir dir;
  // Port replies, wrong ones among them, and conditional jumps: the prompt's writes too.
  const DebuggerScript script = placeExample(dir, "thermostat");
  const std::string block = dbg_text::unexpected(61);
  int consoleWrites = 0;
  int nth = 1;
  for (; nth <= kMostWrites; ++nth) {
    const InjectedRun injected = runWithFailingWrite(strace, dir, kDebugger, {"thermostat"}, script.keys, nth);
    SCOPED_TRACE("write " + std::to_string(nth) + " failing\n" + injected.run.out + injected.run.err);
    if (injected.failed == FailedWrite::None) {
      EXPECT_EQ(injected.run.exitStatus, 0);
      EXPECT_EQ(injected.run.out, script.dialogue);
      break;
    }
    if (injected.failed == FailedWrite::Runtime) continue;
    ++consoleWrites;
    EXPECT_EQ(injected.run.exitStatus, 1);
    ASSERT_EQ(injected.failed, FailedWrite::Console);  // the debugger writes no file
    EXPECT_EQ(injected.run.err, "nuvradbg: standard output: No space left on device\n");
    // What went out before the lost write, then the failure block at once: the dialogue stops.
    const std::string& out = injected.run.out;
    ASSERT_GE(out.size(), block.size());
    EXPECT_EQ(out.substr(out.size() - block.size()), block);
    const std::string before = out.substr(0, out.size() - block.size());
    EXPECT_EQ(script.dialogue.compare(0, before.size(), before), 0);
    EXPECT_EQ(out.find("NUVRADBG complete."), std::string::npos);
  }
  EXPECT_LE(nth, kMostWrites);
  EXPECT_GE(consoleWrites, 3);
}

// The usage text, --help, --version and the last lines are console writes like any other.
TEST_F(ConsoleFault, ShortRunsLosingTheirConsoleOnAFullDiskFail) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  ScopedTempDir dir;
  const DebuggerScript script = placeExample(dir, "demo");
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    std::string diagnostics;
  };
  const std::string assemblerLine = "nuvrasm: standard output: No space left on device\n";
  const std::string debuggerLine = "nuvradbg: standard output: No space left on device\n";
  const std::vector<Case> cases = {
      {kAssembler, {}, assemblerLine},
      {kAssembler, {"--help"}, assemblerLine},
      {kAssembler, {"--version"}, assemblerLine},
      {kAssembler, {"demo"}, assemblerLine},
      {kDebugger, {}, debuggerLine},
      {kDebugger, {"--help"}, debuggerLine},
      {kDebugger, {"--version"}, debuggerLine},
      {kDebugger, {"demo"}, debuggerLine},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.workingDirectory = dir.path();
    options.input = script.keys;
    std::vector<std::string> shellArguments = {"-c", "\"$0\" \"$@\" > /dev/full", c.program};
    shellArguments.insert(shellArguments.end(), c.arguments.begin(), c.arguments.end());
    const RunResult run = runProgram("/bin/sh", shellArguments, options);
    SCOPED_TRACE(c.program + (c.arguments.empty() ? "" : " " + c.arguments[0]));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, c.diagnostics);
  }
}

// A program whose standard output is a non-blocking pipe of one page, already full when it
// starts; the reader begins after `delay` and takes small pieces.
struct SlowReaderRun {
  std::string out;  // after the bytes that filled the pipe
  std::string err;
  int exitStatus = -1;
  std::chrono::microseconds processorTime{0};
};

SlowReaderRun runWithSlowReader(const ScopedTempDir& dir, const std::string& program, const std::string& argument,
                                const std::string& input, std::chrono::milliseconds delay) {
  SlowReaderRun result;
  int out[2];
  int in[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) return result;
  ::fcntl(out[1], F_SETPIPE_SZ, 4096);
  ::fcntl(out[1], F_SETFL, ::fcntl(out[1], F_GETFL) | O_NONBLOCK);
  std::string filler;
  for (char c = 'a'; ::write(out[1], &c, 1) == 1; c = c == 'z' ? 'a' : static_cast<char>(c + 1)) filler += c;
  if (::write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) return result;
  ::close(in[1]);
  const fs::path errFile = dir.path() / "stderr.txt";
  const pid_t child = ::fork();
  if (child == 0) {
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || ::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    ::execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  std::this_thread::sleep_for(delay);
  std::string received;
  char piece[256];
  for (ssize_t got; (got = ::read(out[0], piece, sizeof piece)) > 0;) {
    received.append(piece, static_cast<std::size_t>(got));
    std::this_thread::sleep_for(1ms);
  }
  ::close(out[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.processorTime = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  EXPECT_EQ(received.compare(0, filler.size(), filler), 0) << "the filler came back changed";
  if (received.size() >= filler.size()) result.out = received.substr(filler.size());
  result.err = readFile(errFile);
  return result;
}

constexpr auto kReaderDelay = 500ms;

TEST_F(ConsoleFault, TheAssemblerWaitsForABusyConsole) {
  ScopedTempDir dir;
  placeDemoSource(dir);
  const SlowReaderRun run = runWithSlowReader(dir, kAssembler, "demo", "", kReaderDelay);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, readFile(kDemoFixtures / "console.txt"));
  EXPECT_EQ(run.err, "");
  // Waiting in poll: a loop that retried the write would spend the reader's delay running.
  EXPECT_LT(run.processorTime, kReaderDelay / 2);
}

TEST_F(ConsoleFault, TheDebuggerWaitsForABusyConsole) {
  ScopedTempDir dir;
  const DebuggerScript script = placeExample(dir, "nested");
  const SlowReaderRun run = runWithSlowReader(dir, kDebugger, "nested", script.keys, kReaderDelay);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, script.dialogue);
  EXPECT_EQ(run.err, "");
  EXPECT_LT(run.processorTime, kReaderDelay / 2);
}

}  // namespace
}  // namespace nuvra_test
