// Standard error of the built programs, end to end: the lines of a failing run exactly, and
// a standard error that is closed, full or a pipe whose reader has gone changes nothing on
// the console, in the files or in the exit status.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "built_programs.h"
#include "process_runner.h"
#include "scoped_temp_dir.h"

extern char** environ;

namespace nuvra_test {
namespace {

enum class StandardError { Captured, Closed, Full, BrokenPipe };

struct Outcome {
  std::string out;
  std::string err;  // when captured
  int status = -1;  // 128 + signal when a signal ended it
};

// Runs the program in `dir` with standard input from `input` and standard output into a file,
// standard error as `kind` says.
Outcome runWith(StandardError kind, const std::string& program, const std::vector<std::string>& arguments,
                const ScopedTempDir& dir, const std::string& input) {
  dir.write(".stdin", input);
  const std::string in = (dir.path() / ".stdin").string();
  const std::string out = (dir.path() / ".stdout").string();
  const std::string err = (dir.path() / ".stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int pipeEnds[2] = {-1, -1};
  if (kind == StandardError::Captured)
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (kind == StandardError::Closed) posix_spawn_file_actions_addclose(&actions, 2);
  if (kind == StandardError::Full) posix_spawn_file_actions_addopen(&actions, 2, "/dev/full", O_WRONLY, 0);
  if (kind == StandardError::BrokenPipe) {
    EXPECT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);  // nobody will read
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  }
  const std::string workingDirectory = dir.path().string();
  std::vector<std::string> words{"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", workingDirectory, program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The program starts with every signal at its default and none blocked, as from a shell,
  // whatever this test process ignores (the process runner ignores SIGPIPE).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t child = -1;
  Outcome outcome;
  if (posix_spawn(&child, "/bin/sh", &actions, &attributes, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  outcome.out = dir.read(".stdout");
  if (kind == StandardError::Captured) outcome.err = dir.read(".stderr");
  return outcome;
}

std::string coeWithLines(int count) {
  std::string file;
  for (int i = 0; i < count; ++i) file += "0000, 0000\r\n";
  return file;
}

class StandardErrorOfRuns : public testing::Test {
 protected:
  void SetUp() override {
    if (kAssembler.empty() || kDebugger.empty()) GTEST_SKIP() << "the programs are not built";
    dir_.write("bad.nvx", "LOAD s0, 05\r\n\r\nBOGUS\r\n");
    dir_.write("warned.nvx", "ab: LOAD s0, 05\nab: JUMP ab\n");
    dir_.write("short.coe", coeWithLines(5));
    dir_.write("nuvrasm.dat", readFile(std::filesystem::path(NUVRA_SOURCE_DIR) / "data" / "nuvrasm.dat"));
  }
  ScopedTempDir dir_;
};

TEST_F(StandardErrorOfRuns, HoldsExactlyTheLinesOfTheRun) {
  RunOptions options;
  options.workingDirectory = dir_.path();
  EXPECT_EQ(runProgram(kAssembler, {"bad"}, options).err,
            "bad.nvx:3: error: Could not determine instruction type for above line.\n");
  EXPECT_EQ(
      runProgram(kAssembler, {"warned"}, options).err,
      "warned.nvx:1: warning: label 'ab' is read as the number AB in an operand, so no operand can refer to it\n"
      "warned.nvx:2: warning: label 'ab' is also on line 1; operands refer to this last one\n"
      "warned.nvx:2: warning: label 'ab' is read as the number AB in an operand, so no operand can refer to it\n");
  EXPECT_EQ(runProgram(kAssembler, {"gone"}, options).err, "nuvrasm: gone.nvx: No such file or directory\n");
  options.input.assign(1, 'X');  // not "X": a false -Wrestrict of GCC 12 at -O3
  EXPECT_EQ(runProgram(kDebugger, {"short"}, options).err,
            "nuvradbg: short.coe: the file has only 5 lines; 22 are needed\n");
}

// A .coe file of the given words from address 00 on, the rest 0000.
std::string coeOf(const std::vector<std::string>& words) {
  std::string file = "memory_initialization_radix=16;\r\n";
  for (int i = 0; i < 5; ++i) file += "header\r\n";
  for (int address = 0; address < 256; ++address) {
    file += address < static_cast<int>(words.size()) ? words[address] : "0000";
    file += address % 16 == 15 ? ",\r\n" : ", ";
  }
  return file;
}

// One diagnostic is one line: a name or quoted input holding a line feed, a carriage return, a
// NUL, an escape or a delete shows each of them as "?", in every program, into a file or pipe.
TEST_F(StandardErrorOfRuns, ControlBytesOfNamesAndQuotedInputShowAsQuestionMarks) {
  if (kSimulator.empty()) GTEST_SKIP() << "nuvrasim is not built";
  using namespace std::string_literals;
  dir_.write("a\nb.nvx", "BOGUS\n");
  dir_.write("s\rc\x1b.nvx", "BOGUS\n");
  std::filesystem::create_directory(dir_.path() / "x\ny.coe");
  dir_.write("esc.coe", coeOf({"0\x1b"
                               "05"}));
  dir_.write("echo.coe", coeOf({"A010"}));
  dir_.write("in8", "# port 1 and a NUL\n1\0 05\n"s);
  const std::string unknownInstruction = ":1: error: Could not determine instruction type for above line.\n";
  const std::string badDigit = "the word 0?05 at address 00 has the register digit ?, which is not 0 to F\n";
  const struct {
    std::string program;
    std::vector<std::string> arguments;
    std::string err;
  } runs[] = {
      {kAssembler, {"a\nb"}, "a?b.nvx" + unknownInstruction},
      {kAssembler, {"s\rc\x1b"}, "s?c?.nvx" + unknownInstruction},
      {kAssembler, {"gone\x7f"}, "nuvrasm: gone?.nvx: No such file or directory\n"},
      {kDebugger, {"x\ny"}, "nuvradbg: x?y.coe: Is a directory\n"},
      {kDebugger, {"esc"}, "nuvradbg: esc.coe: " + badDigit},
      {kSimulator, {"esc"}, "nuvrasim: esc.coe: " + badDigit},
      {kSimulator, {"--inputs", "in8", "echo"}, "nuvrasim: in8:2: port '1?' is not two hex digits\n"},
      {kSimulator, {"--inputs", "a\nb", "echo"}, "nuvrasim: a?b: No such file or directory\n"},
      {kSimulator, {"--log", "l\rg\x1b", "echo"}, "nuvrasim: l?g?: No such file or directory\n"},
  };
  RunOptions options;
  options.workingDirectory = dir_.path();
  options.input = "SX";
  for (const auto& run : runs)
    EXPECT_EQ(runProgram(run.program, run.arguments, options).err, run.err) << run.arguments.back();
}

// Both streams into one pipe, as "PROGRAM ... 2>&1 | cat" gives them.
RunResult runMerged(const std::string& program, std::vector<std::string> arguments, const RunOptions& options) {
  arguments.insert(arguments.begin(), {"-c", "exec \"$0\" \"$@\" 2>&1", program});
  return runProgram("/bin/sh", arguments, options);
}

// Standard output is written out before each standard-error line, so that a merged log keeps
// the order of events.
TEST_F(StandardErrorOfRuns, AMergedLogKeepsTheOrderOfEvents) {
  if (kSimulator.empty()) GTEST_SKIP() << "nuvrasim is not built";
  std::vector<std::string> wrapping(256, "0000");
  wrapping[0xFF] = "E020";  // OUTPUT s0, 20 at the last address: its step also rolls the counter over
  dir_.write("wrap.coe", coeOf(wrapping));
  dir_.write("bad.coe", coeOf({"E020", "0G05"}));
  // Two nested loops of 256 rounds, then a word that cannot run: a continuous run prints its
  // progress dots before the failure.
  dir_.write("spin.coe", coeOf({"4001", "9500", "4101", "9500", "0G05"}));
  RunOptions options;
  options.workingDirectory = dir_.path();

  EXPECT_EQ(runMerged(kSimulator, {"-n", "256", "wrap"}, options).out,
            "256 OUTPUT 20 00\n"
            "nuvrasim: step 256: warning: The program address counter has rolled over\n"
            "stopped after 256 steps at 00: step limit\n");
  const std::string traced = runMerged(kSimulator, {"-n", "256", "-t", "-", "wrap"}, options).out;
  const std::size_t warning = traced.find("nuvrasim: step 256: warning: ");
  ASSERT_NE(warning, std::string::npos) << traced;
  EXPECT_EQ(traced.substr(traced.rfind('\n', warning - 2) + 1, 12), "{\"step\":256,") << traced;
  // What ran before a failure is still shown, before the failure's line.
  EXPECT_EQ(runMerged(kSimulator, {"bad"}, options).out,
            "1 OUTPUT 20 00\n"
            "nuvrasim: bad.coe: the word 0G05 at address 01 has the register digit G, which is not 0 to F\n");

  options.input = "P";
  const RunResult apart = runProgram(kDebugger, {"spin"}, options);
  const std::string merged = runMerged(kDebugger, {"spin"}, options).out;
  const std::size_t line = merged.find(apart.err);
  ASSERT_NE(line, std::string::npos) << merged;
  EXPECT_EQ(merged.substr(0, line) + merged.substr(line + apart.err.size()), apart.out);
  // The line stands at the end of the run of progress dots, after every one of them.
  ASSERT_GE(line, 3u);
  EXPECT_EQ(apart.out.substr(line - 3, 4), "...\n") << merged;
}

// Each run as it is with a standard error that takes its lines, and with each kind that does not.
TEST_F(StandardErrorOfRuns, ThatCannotBeWrittenChangesNothingElse) {
  const struct {
    const char* what;
    std::string program;
    std::string argument;
    std::vector<std::string> files;  // compared after each run
  } runs[] = {
      {"source error", kAssembler, "bad", {}},
      {"warnings", kAssembler, "warned", {"format.nvx", "warned.log", "warned.coe", "warned.hex", "warned.edn"}},
      {"assembler failure", kAssembler, "gone", {}},
      {"debugger failure", kDebugger, "short", {}},
  };
  for (const auto& run : runs) {
    const Outcome expected = runWith(StandardError::Captured, run.program, {run.argument}, dir_, "X");
    ASSERT_NE(expected.err, "") << run.what << " has lines to write";
    std::vector<std::string> expectedFiles;
    for (const std::string& file : run.files) expectedFiles.push_back(dir_.read(file));
    for (const StandardError kind : {StandardError::Closed, StandardError::Full, StandardError::BrokenPipe}) {
      const Outcome outcome = runWith(kind, run.program, {run.argument}, dir_, "X");
      EXPECT_EQ(outcome.status, expected.status) << run.what << ", kind " << static_cast<int>(kind);
      EXPECT_EQ(outcome.out, expected.out) << run.what << ", kind " << static_cast<int>(kind);
      for (std::size_t i = 0; i < run.files.size(); ++i)
        EXPECT_EQ(dir_.read(run.files[i]), expectedFiles[i]) << run.what << ": " << run.files[i];
    }
  }
}

}  // namespace
}  // namespace nuvra_test
