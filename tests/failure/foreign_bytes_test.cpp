// Bytes from a program's files cannot drive the user's terminal: on a pseudo-terminal the
// control bytes of a .coe word and of an echoed source line show as "?", and so do C1 controls
// and bytes that are no UTF-8 character, in file names too; well-formed UTF-8 shows where the
// locale's character set is UTF-8. Through a pipe, and in the files written, every byte stays
// as it is.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "built_programs.h"
#include "process_runner.h"
#include "pty_session.h"
#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

const std::string kClearScreen = "\x1b[2J";

// A program whose word at 00 is the given text, all others 0000.
std::string coeFile(const std::string& firstWord) {
  std::string text = "h\nh\nh\nh\nh\nh\n" + firstWord;
  for (int a = 1; a < 256; ++a) text += a % 16 == 0 ? "\n0000" : ", 0000";
  return text + ";\n";
}

const std::string kSource = "LOAD s0, 01 ; \x1b[2J and a bell \a\nRETURN\n";

class ForeignBytes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kDebugger.empty() || kAssembler.empty()) GTEST_SKIP() << "the programs are not built";
  }
  ScopedTempDir dir_;
};

TEST_F(ForeignBytes, ACoeWordShowsItsControlBytesAsQuestionMarksOnATerminal) {
  dir_.write("esc.coe", coeFile(kClearScreen));
  PtySession session(dir_, kDebugger, {"esc"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitFor("INTERRUPT_ENABLED = 0")) << session.output();
  session.type("X");
  const int status = session.wait();
  ASSERT_NE(status, -1) << session.output();
  EXPECT_EQ(shellStatus(status), 0);
  EXPECT_NE(session.output().find("ADDRESS = 00    INSTRUCTION = ?[2J"), std::string::npos) << session.output();
  EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
}

TEST_F(ForeignBytes, AC1ControlInACoeWordIsAQuestionMarkOnATerminalInEveryLocale) {
  // 9B is CSI on an 8-bit terminal: "\x9b2J" would clear its screen.
  dir_.write("csi.coe", coeFile("\x9b"
                                "2J "));
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    PtySession session(dir_, [&]() -> int {
      ::setenv("LC_ALL", locale, 1);
      PtySession::execute({kDebugger, "csi"});
    });
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("INTERRUPT_ENABLED = 0")) << session.output();
    session.type("X");
    ASSERT_NE(session.wait(), -1) << session.output();
    EXPECT_NE(session.output().find("ADDRESS = 00    INSTRUCTION = ?2J "), std::string::npos) << session.output();
    EXPECT_EQ(session.output().find('\x9b'), std::string::npos);
  }
}

TEST_F(ForeignBytes, WellFormedUtf8ShowsOnlyWhereTheCharacterSetIsUtf8) {
  dir_.write("utf.nvx",
             "LOAD s0, 01 ; caf\xc3\xa9 \xc2\x9b"
             "2J \xff\nRETURN\n");
  dir_.write("nuvrasm.dat", readFile(std::filesystem::path(NUVRA_SOURCE_DIR) / "data" / "nuvrasm.dat"));
  const struct {
    const char* locale;
    std::string echo;
  } cases[] = {
      {"C.UTF-8", "\r\nLOAD s0, 01 ; caf\xc3\xa9 ?2J ?\r\n"},
      {"C", "\r\nLOAD s0, 01 ; caf?? ??2J ?\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    PtySession session(dir_, [&]() -> int {
      ::setenv("LC_ALL", c.locale, 1);
      PtySession::execute({kAssembler, "utf"});
    });
    ASSERT_TRUE(session.started());
    const int status = session.wait();
    ASSERT_NE(status, -1) << session.output();
    EXPECT_EQ(shellStatus(status), 0) << session.output();
    EXPECT_NE(session.output().find(c.echo), std::string::npos) << session.output();
  }
}

TEST_F(ForeignBytes, AFileNameShowsItsStrayBytesAsQuestionMarksInTheConsoleAndTheDiagnostics) {
  PtySession session(dir_, kAssembler,
                     {"\x9b"
                      "2J"});
  ASSERT_TRUE(session.started());
  const int status = session.wait();
  ASSERT_NE(status, -1) << session.output();
  EXPECT_EQ(shellStatus(status), 1);
  EXPECT_NE(session.output().find("nuvrasm: ?2j.nvx: No such file or directory\r\n"), std::string::npos)
      << session.output();
  EXPECT_EQ(session.output().find('\x9b'), std::string::npos) << session.output();
}

TEST_F(ForeignBytes, ACoeWordKeepsItsBytesThroughAPipe) {
  dir_.write("esc.coe", coeFile(kClearScreen));
  RunOptions options;
  options.workingDirectory = dir_.path();
  options.input.push_back('X');  // (assigning a one-letter literal trips a false -Wrestrict of g++ 12)
  const RunResult run = runProgram(kDebugger, {"esc"}, options);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.out.find("ADDRESS = 00    INSTRUCTION = \x1b[2J"), std::string::npos) << run.out;
}

TEST_F(ForeignBytes, AnEchoedSourceLineShowsItsControlBytesAsQuestionMarksOnATerminal) {
  dir_.write("esc.nvx", kSource);
  dir_.write("nuvrasm.dat", readFile(std::filesystem::path(NUVRA_SOURCE_DIR) / "data" / "nuvrasm.dat"));
  PtySession session(dir_, kAssembler, {"esc"});
  ASSERT_TRUE(session.started());
  const int status = session.wait();
  ASSERT_NE(status, -1) << session.output();
  EXPECT_EQ(shellStatus(status), 0) << session.output();
  // The echo of pass 1 and the listing of pass 2, each line ended as a terminal ends it.
  EXPECT_NE(session.output().find("\r\nLOAD s0, 01 ; ?[2J and a bell ?\r\n"), std::string::npos) << session.output();
  EXPECT_NE(session.output().find("\r\n00  LOAD s0, 01 ; ?[2J and a bell ?\r\n"), std::string::npos)
      << session.output();
  EXPECT_EQ(session.output().find('\x1b'), std::string::npos);
  EXPECT_EQ(session.output().find('\a'), std::string::npos);
  // Only the console is shown so: the files keep the source's bytes.
  EXPECT_NE(dir_.read("format.nvx").find("\x1b[2J and a bell \a"), std::string::npos) << dir_.read("format.nvx");
}

TEST_F(ForeignBytes, AnEchoedSourceLineKeepsItsBytesThroughAPipe) {
  dir_.write("esc.nvx", kSource);
  dir_.write("nuvrasm.dat", readFile(std::filesystem::path(NUVRA_SOURCE_DIR) / "data" / "nuvrasm.dat"));
  RunOptions options;
  options.workingDirectory = dir_.path();
  const RunResult run = runProgram(kAssembler, {"esc"}, options);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.out.find("\nLOAD s0, 01 ; \x1b[2J and a bell \a\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace nuvra_test
