// The assembler on bad input and failing files, end to end: the built nuvrasm runs in a fresh
// directory (as root, as CI runs it) and its console, exit status and files are checked.

#include <gtest/gtest.h>
#include <unistd.h>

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

// Runs the built assembler on names it cannot open, outputs it cannot write, overlong lines, odd
// bytes and end-of-text bytes, and compares console, exit status and files with fixed texts and
// with a clean run. A test puts its input into dir_, calls assemble and reads the outputs from the
// same directory. Where a run fails late, expectIntact compares the files of the earlier passes
// with a clean run of kProgram, made on first use, so such a test must use kProgram under the base
// name prog.
constexpr int kFailureStatus = 1;
// The longest line accepted, 1 MiB without its line end: a source line of 1048576 bytes is
// assembled, a template line of 1048577 ends the run as out of memory. It has to agree with the
// assembler's own bound.
constexpr std::size_t kLineBound = 1048576;
const std::string kProgram = "start: LOAD s0, 05\r\nJUMP start\r\n";
const std::vector<std::string> kOutputs = {"format.nvx", "prog.log", "prog.coe", "prog.hex", "prog.edn"};

std::string shippedTemplate() { return readFile(fs::path(NUVRA_SOURCE_DIR) / "data" / "nuvrasm.dat"); }

class AssemblerFailure : public ::testing::Test {
 protected:
  // Skipping here keeps the test body from running, so the empty RunResult that assemble returns
  // without a binary is never checked.
  void SetUp() override {
#ifndef NUVRASM_BINARY
    GTEST_SKIP() << "nuvrasm is not built";
#endif
  }

  RunResult assemble(const std::string& argument, const ScopedTempDir& where) {
#ifdef NUVRASM_BINARY
    RunOptions options;
    options.workingDirectory = where.path();
    return runProgram(NUVRASM_BINARY, {argument}, options);
#else
    (void)argument;
    (void)where;
    return {};
#endif
  }

  // A complete run of kProgram elsewhere: the files that a failing run must leave intact.
  const ScopedTempDir& reference() {
    // The clean run is made on the first call and kept for the rest of the test. EXPECT_EQ does
    // not return, so the flag is set after a failed run too, and the failure is reported once
    // instead of once per compared file.
    if (!referenceDone_) {
      reference_.write("prog.nvx", kProgram);
      reference_.write("nuvrasm.dat", shippedTemplate());
      auto result = assemble("prog", reference_);
      EXPECT_EQ(result.exitStatus, 0) << result.out;
      referenceDone_ = true;
    }
    return reference_;
  }

  // The comparison is byte for byte and needs kProgram as the source in dir_. The ASSERT leaves
  // this helper alone: names after a missing file go unchecked, but the calling test continues.
  void expectIntact(const std::vector<std::string>& names) {
    for (const auto& name : names) {
      ASSERT_TRUE(dir_.exists(name)) << name;
      EXPECT_EQ(dir_.read(name), reference().read(name)) << name;
    }
  }

  void expectNoOutputs() {
    for (const auto& name : kOutputs) EXPECT_FALSE(dir_.exists(name)) << name;
  }

  ScopedTempDir dir_;

 private:
  ScopedTempDir reference_;
  bool referenceDone_ = false;
};

// The console up to and including the announcement of a pass and its empty line.
std::string upToPass(const std::string& console, const std::string& passLine) {
  // The 2 counts the newline of the pass line and that of the empty line. Callers cut the expected
  // text out of the actual console, so they require that the pass was announced and that exactly
  // the failure text follows.
  auto at = console.find(passLine + "\n\n");
  if (at == std::string::npos) return "(no line " + passLine + ")";
  return console.substr(0, at + passLine.size() + 2);
}

// --- The name on the command line ---------------------------------------------------------

struct NameCase {
  // Also becomes the suffix of the test name, so it must be unique and hold just letters, digits
  // and underscores.
  const char* what;
  std::string argument;
  void (*prepare)(const ScopedTempDir&);
  int code;
  std::string failureLine;  // standard error: the program, the file and the system's words
};
std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.what; }

class AssemblerSourceName : public AssemblerFailure, public ::testing::WithParamInterface<NameCase> {};

TEST_P(AssemblerSourceName, FailsBeforePassOneWithItsCode) {
  const auto& c = GetParam();
  if (c.prepare) c.prepare(dir_);
  auto result = assemble(c.argument, dir_);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.out, asm_text::banner() + asm_text::unexpected(c.code));
  EXPECT_EQ(result.exitStatus, kFailureStatus);
  EXPECT_EQ(result.err, c.failureLine + "\n");
  expectNoOutputs();
}

// A name of 300 characters exceeds the 255 bytes that common Linux file systems allow for one path
// component, be it file or directory. A missing directory and a regular file used as one differ in
// the system's words but share code 76.
INSTANTIATE_TEST_SUITE_P(Names, AssemblerSourceName,
                         ::testing::Values(NameCase{"missing_directory", "nodir/prog", nullptr, 76,
                                                    "nuvrasm: nodir/prog.nvx: No such file or directory"},
                                           NameCase{"file_as_directory", "plain/prog",
                                                    [](const ScopedTempDir& d) { d.write("plain", "LOAD s0, 05\n"); },
                                                    76, "nuvrasm: plain/prog.nvx: Not a directory"},
                                           NameCase{"name_too_long", std::string(300, 'a'), nullptr, 64,
                                                    "nuvrasm: " + std::string(300, 'a') + ".nvx: File name too long"},
                                           NameCase{
                                               "directory_name_too_long", std::string(300, 'b') + "/prog", nullptr, 64,
                                               "nuvrasm: " + std::string(300, 'b') + "/prog.nvx: File name too long"}),
                         [](const auto& info) { return std::string(info.param.what); });

// The template is first needed in pass 7, when the other four outputs are complete, so its failure
// leaves those and no prog.edn.
TEST_F(AssemblerFailure, TemplateThatIsADirectoryFailsBeforeTheEdifFileAndKeepsTheEarlierFiles) {
  dir_.write("prog.nvx", kProgram);
  // Reading a directory as a file fails for root too, which taking away read permission would not
  // achieve.
  fs::create_directory(dir_.path() / "nuvrasm.dat");
  auto result = assemble("prog", dir_);
  const std::string pass7 = "PASS 7 - Writing EDIF program ROM design file 'prog.edn'.";
  EXPECT_EQ(result.out, upToPass(result.out, pass7) + asm_text::unexpected(75));
  EXPECT_EQ(result.exitStatus, kFailureStatus);
  EXPECT_FALSE(dir_.exists("prog.edn"));
  expectIntact({"format.nvx", "prog.log", "prog.coe", "prog.hex"});
}

// --- Output files that cannot be written ----------------------------------------------------

struct FullCase {
  std::string output;               // the file that is a link to /dev/full
  std::string passLine;             // the last pass line before the failure
  std::vector<std::string> intact;  // files of earlier passes
};
std::ostream& operator<<(std::ostream& out, const FullCase& c) { return out << c.output; }

class AssemblerFullDisk : public AssemblerFailure, public ::testing::WithParamInterface<FullCase> {};

// Opening /dev/full works but writing to it fails for lack of space, so a link under an output's
// name imitates a full disk for that one file.
TEST_P(AssemblerFullDisk, ReportsTheFullDiskAndKeepsEarlierPasses) {
  const auto& c = GetParam();
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  dir_.write("prog.nvx", kProgram);
  dir_.write("nuvrasm.dat", shippedTemplate());
  fs::create_symlink("/dev/full", dir_.path() / c.output);
  auto result = assemble("prog", dir_);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.out, upToPass(result.out, c.passLine) + asm_text::unexpected(61));
  EXPECT_EQ(result.exitStatus, kFailureStatus);
  expectIntact(c.intact);
  if (c.output != "prog.edn") {
    EXPECT_FALSE(dir_.exists("prog.edn"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, AssemblerFullDisk,
    // format.nvx, the .coe and the .edn file are covered by the output writers' own tests.
    ::testing::Values(FullCase{"prog.log", "PASS 5 - Assemble - Log file 'prog.log'.", {"format.nvx"}},
                      FullCase{"prog.hex",
                               "         Writing HEX file for simulation utilities 'prog.hex'.",
                               {"format.nvx", "prog.log"}}),
    [](const auto& info) {
      // GoogleTest allows no dot in a test name: prog.log becomes prog_log.
      std::string name = info.param.output;
      for (auto& ch : name) ch = ch == '.' ? '_' : ch;
      return name;
    });

// --- Lines beyond the bound -----------------------------------------------------------------

TEST_F(AssemblerFailure, SourceLineAtTheBoundIsAssembled) {
  std::string comment(kLineBound, 'x');  // the last line, no line end
  // Overwrites the first x instead of adding a byte, so the line stays at exactly 1048576 bytes.
  comment[0] = ';';
  dir_.write("prog.nvx", comment);
  dir_.write("nuvrasm.dat", shippedTemplate());
  auto result = assemble("prog", dir_);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.out.substr(0, asm_text::banner().size() + asm_text::pass1().size() + comment.size() + 2),
            asm_text::banner() + asm_text::pass1() + comment + "\n\n");
  EXPECT_TRUE(result.out.ends_with(asm_text::completion()));
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(AssemblerFailure, TemplateLineBeyondTheBoundIsOutOfMemoryAfterTheEarlierPasses) {
  dir_.write("prog.nvx", kProgram);
  dir_.write("nuvrasm.dat", "(edif PROGROM\n" + std::string(kLineBound + 1, ' ') + "\n)\n");
  auto result = assemble("prog", dir_);
  ASSERT_FALSE(result.timedOut);
  const std::string pass7 = "PASS 7 - Writing EDIF program ROM design file 'prog.edn'.";
  EXPECT_EQ(result.out, upToPass(result.out, pass7) + asm_text::outOfMemory());
  EXPECT_EQ(result.exitStatus, kFailureStatus);
  expectIntact({"format.nvx", "prog.log", "prog.coe", "prog.hex"});
}

// An input that never ends (a link to /dev/zero: one endless line of NUL bytes) is cut at the
// bound instead of being read on and on.
TEST_F(AssemblerFailure, EndlessSourceIsCutAtTheBound) {
  fs::create_symlink("/dev/zero", dir_.path() / "prog.nvx");
  auto result = assemble("prog", dir_);
  ASSERT_FALSE(result.timedOut);
  // The bound is met within the first line, so nothing is echoed after the pass 1 announcement.
  EXPECT_EQ(result.out, asm_text::banner() + asm_text::pass1() + asm_text::outOfMemory());
  EXPECT_EQ(result.exitStatus, kFailureStatus);
}

TEST_F(AssemblerFailure, EndlessTemplateIsCutAtTheBound) {
  dir_.write("prog.nvx", kProgram);
  fs::create_symlink("/dev/zero", dir_.path() / "nuvrasm.dat");
  auto result = assemble("prog", dir_);
  ASSERT_FALSE(result.timedOut);
  const std::string pass7 = "PASS 7 - Writing EDIF program ROM design file 'prog.edn'.";
  EXPECT_EQ(result.out, upToPass(result.out, pass7) + asm_text::outOfMemory());
  EXPECT_EQ(result.exitStatus, kFailureStatus);
  expectIntact({"format.nvx", "prog.log", "prog.coe", "prog.hex"});
}

TEST_F(AssemblerFailure, StorageThatCannotBeObtainedIsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
  // Sixty comment lines just under the bound, with the address space limited to 48 MiB: the
  // rows cannot all be kept.
  std::string line(kLineBound - 1, 'x');
  line[0] = ';';
  std::string source;
  // A row of 1048575 characters is within the line bound, so that is not what stops the run. With
  // line ends the source has 60 * 1048576 = 62914560 bytes, against a limit of 49152 * 1024 =
  // 50331648.
  for (int i = 0; i < 60; ++i) source += line + "\n";
  dir_.write("prog.nvx", source);
  RunOptions options;
  options.workingDirectory = dir_.path();
#ifdef NUVRASM_BINARY
  // ulimit -v counts KiB and binds the process that sets it, so the shell limits itself and then
  // becomes the assembler through exec, which also passes on the exit status. The argument after
  // the script is $0, which spares quoting the path inside it.
  auto result = runProgram("/bin/sh", {"-c", "ulimit -v 49152 && exec \"$0\" prog", NUVRASM_BINARY}, options);
#else
  RunResult result;
#endif
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, kFailureStatus);
  EXPECT_EQ(result.err, "nuvrasm: Cannot allocate memory\n");
  // Must hold before the next line, where the subtraction would wrap round on a console shorter
  // than the message.
  ASSERT_TRUE(result.out.ends_with(asm_text::outOfMemory()));
  const std::string before = result.out.substr(0, result.out.size() - asm_text::outOfMemory().size());
  // Pass 1 echoes lines as it reads them. How many fit is not fixed, so the checks ask for a whole
  // first line and a whole last one.
  EXPECT_TRUE(before.starts_with(asm_text::banner() + asm_text::pass1() + line + "\n"));
  EXPECT_TRUE(before.ends_with(line + "\n"));
  expectNoOutputs();
}

// --- Odd bytes --------------------------------------------------------------------------------

// Every byte but the three that end lines or the input.
std::string oddBytes() {
  std::string bytes;
  // An int counter can reach 256 and end the loop. The result has 253 bytes, NUL among them, so it
  // must be handled by its length.
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n' && b != 0x1A) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST_F(AssemblerFailure, UnknownInstructionOfOddBytesIsEchoedAsItStands) {
  // The length 3 is needed because the text starts with NUL: taken as a C string it would be
  // empty.
  const std::string line = std::string("\x00\x80\xFF", 3) + "\x7F\xC3\xA9";
  dir_.write("prog.nvx", line + "\r\n");
  auto result = assemble("prog", dir_);
  EXPECT_EQ(result.out, asm_text::banner() + asm_text::pass1() +
                            lines({line, "", "ERROR - Could not determine instruction type for above line.",
                                   "Please correct and try again.", ""}));
  EXPECT_EQ(result.exitStatus, kFailureStatus);
  expectNoOutputs();
}

class AssemblerOddLabel : public AssemblerFailure, public ::testing::WithParamInterface<std::string> {};

TEST_P(AssemblerOddLabel, IsReportedWithItsBytes) {
  const std::string label = "lab" + GetParam();
  const std::string line = label + ": LOAD s0, 05";
  dir_.write("prog.nvx", line + "\n");
  auto result = assemble("prog", dir_);
  EXPECT_EQ(result.out,
            asm_text::banner() + asm_text::pass1() + lines({line, ""}) + asm_text::pass2() +
                lines({"", "ERROR - Label: " + label, "        contains illegal characters. Valid caharcters are ",
                       "        'a' to 'z', 'A' to 'Z', '0' to '9', and underscore.",
                       "        Labels are case sensitive and must not contain spaces.",
                       "Please correct and try again.", "", "00  " + line}));
  EXPECT_EQ(result.exitStatus, kFailureStatus);
}

// The NUL case is built with a count, since a literal would convert to an empty string and leave
// the valid label lab. Without a name generator the tests are numbered, as these bytes cannot
// stand in a test name.
INSTANTIATE_TEST_SUITE_P(Bytes, AssemblerOddLabel,
                         ::testing::Values(std::string(1, '\0'), "\x7F", "\x80", "\xFF", "\xC3\xA9", "\x01"));

TEST_F(AssemblerFailure, CommentsOfEveryByteAreEchoedAndWrittenAsTheyStand) {
  const std::string bytes = oddBytes();
  // The bytes stand in a comment line and behind an instruction. The console must echo both; in
  // the two text files one occurrence satisfies the search.
  const std::string source = ";" + bytes + "\r\nLOAD s0, 05 ;" + bytes + "\r\n";
  dir_.write("prog.nvx", source);
  dir_.write("nuvrasm.dat", shippedTemplate());
  auto result = assemble("prog", dir_);
  ASSERT_FALSE(result.timedOut);
  const std::string echo =
      asm_text::banner() + asm_text::pass1() + lines({";" + bytes, "LOAD s0, 05 ;" + bytes, ""}) + "PASS 2 ";
  EXPECT_EQ(result.out.substr(0, echo.size()), echo);
  EXPECT_TRUE(result.out.ends_with(asm_text::completion()));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(dir_.read("format.nvx").find(bytes), std::string::npos);
  EXPECT_NE(dir_.read("prog.log").find(bytes), std::string::npos);
  EXPECT_TRUE(dir_.read("prog.coe").find("0005, 0000") != std::string::npos);
}

// --- The end-of-text byte ---------------------------------------------------------------------

class AssemblerEndOfText : public AssemblerFailure, public ::testing::WithParamInterface<std::string> {};

// The sources place the byte on a line of its own, straight after the instruction and after an
// empty line, yet share one expected result: what precedes it is assembled as a finished line, and
// the NOP behind it has no effect.
TEST_P(AssemblerEndOfText, EndsTheSource) {
  dir_.write("prog.nvx", GetParam());
  dir_.write("nuvrasm.dat", shippedTemplate());
  auto result = assemble("prog", dir_);
  ASSERT_FALSE(result.timedOut);
  const std::string echo = asm_text::banner() + asm_text::pass1() + lines({"LOAD s0, 05", ""}) + asm_text::pass2();
  EXPECT_EQ(result.out.substr(0, echo.size()), echo);
  EXPECT_EQ(result.out.find("NOP"), std::string::npos);
  EXPECT_TRUE(result.out.ends_with(asm_text::completion()));
  EXPECT_EQ(result.exitStatus, 0);
  const std::string coe = dir_.read("prog.coe");
  EXPECT_NE(coe.find("Memory_Initialization_Vector=\r\n0005, 0000, "), std::string::npos);
}

// A hex escape takes in every hex digit after it. \x1ANOP works because N is not one; a text
// starting with A to F would have to be a separate literal.
INSTANTIATE_TEST_SUITE_P(Sources, AssemblerEndOfText,
                         ::testing::Values("LOAD s0, 05\r\n\x1A\r\nNOP\r\n", "LOAD s0, 05\x1ANOP\r\n",
                                           "LOAD s0, 05\n\n\x1A"
                                           "NOP\n\x1A\x1A"));

TEST_F(AssemblerFailure, EndOfTextFirstIsAnEmptySource) {
  // Nothing stands before the byte, so pass 1 ends with code 62 instead of assembling an empty
  // program.
  dir_.write("prog.nvx", "\x1ALOAD s0, 05\r\n");
  auto result = assemble("prog", dir_);
  EXPECT_EQ(result.out, asm_text::banner() + asm_text::pass1() + asm_text::unexpected(62));
  EXPECT_EQ(result.exitStatus, kFailureStatus);
  expectNoOutputs();
}

TEST_F(AssemblerFailure, EndOfTextAfterATemplateLineEndsTheTemplate) {
  dir_.write("prog.nvx", kProgram);
  // The clean run used the template without this tail, so any effect of the added line would make
  // prog.edn differ in the comparison below.
  dir_.write("nuvrasm.dat", shippedTemplate() + "\x1A" + "PROGROM after the end\n");
  auto result = assemble("prog", dir_);
  EXPECT_TRUE(result.out.ends_with(asm_text::completion()));
  EXPECT_EQ(result.exitStatus, 0);
  expectIntact(kOutputs);
}

}  // namespace
}  // namespace nuvra_test
