// Runs the built nuvrasm in a fresh directory and compares its standard output, exit status and
// the files it leaves, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "process_runner.h"
#include "scoped_temp_dir.h"
#include "tests/assembler/assembler_test_support.h"

#ifdef NUVRASM_BINARY

namespace nuvrasm {
namespace {

using nuvra_test::RunOptions;
using nuvra_test::RunResult;
using nuvra_test::ScopedTempDir;
using nuvrasm_test::afterPassThree;
using nuvrasm_test::kBannerLines;
using nuvrasm_test::lines;
using nuvrasm_test::repeated;

// The empty last entry is the blank line under the title. The pass 1 listings expected below end
// with a blank entry of their own, so kPass2 needs none in front.
const std::string kPass1 = lines({"PASS 1 - Reading NVX file with basic format checking", ""});
const std::string kPass2 = lines({"PASS 2 - Computing program addresses and building Label cross reference", ""});
// Unlike the other two titles, this one also begins with a blank line, which is why the expected
// pass 2 listings stop at their last row without a blank entry.
const std::string kPass3 = lines({"", "PASS 3 - Resolving operands, constants and labels", ""});

// Uses the test's directory as the working directory, so a bare name such as "demo" resolves
// there, and files written under relative names land where filesIn can see them.
RunResult assemble(const ScopedTempDir& dir, const std::vector<std::string>& arguments) {
  RunOptions options;
  options.workingDirectory = dir.path();
  return nuvra_test::runProgram(NUVRASM_BINARY, arguments, options);
}

// Lists one level only, subdirectories included. A set makes the comparison independent of the
// order in which directory_iterator yields entries, which is unspecified.
std::set<std::string> filesIn(const ScopedTempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.insert(entry.path().filename());
  return names;
}

// The code stands after two spaces and before one, as in "err number =  62 ". This block has no
// blank line before or after it, unlike the other failure blocks.
std::string unexpectedBlock(const std::string& code) {
  return lines({"err number =  " + code + " ", "I did not expect this to happen!",
                "Please could you send your program file and version details to :-", "", "    Tobrin",
                "    Zentrik Ltd", "", "    email: nuvra-support@example.org"});
}

// Status 2 is kept for a call without a file name; the failing runs below end with 1. The usage
// goes to standard output, and standard error stays empty.
TEST(EndToEnd, WithoutArgumentsPrintsTheUsageAndExitsWithTwo) {
  ScopedTempDir dir;
  const RunResult run = assemble(dir, {});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.err, "");
  // Compared byte for byte, spelling included, so any change to the program's wording has to be
  // made here too.
  EXPECT_EQ(run.out, kBannerLines + lines({"  Program usage....", "", "  nuvrasm <filename>[.nvx]", "", "    where", "",
                                           "      <filename> should be 8 alpha-numerical characters or less.",
                                           "      [.nvx] file extention is optional on command line but must",
                                           "      be used to specify the file type."}));
}

// "Nope" shows two steps at once: the missing extension is added and the name is put in lower case
// for the message, giving 'nope.nvx'.
TEST(EndToEnd, AMissingSourceIsReportedByItsLowerCaseName) {
  ScopedTempDir dir;
  const RunResult run = assemble(dir, {"Nope"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kBannerLines + lines({"", "ERROR - Could not locate program file called 'nope.nvx'.",
                                           "        Please check that the NVX file is avaialble to NUVRASM.", ""}));
  EXPECT_TRUE(filesIn(dir).empty());
}

// Follows one program through all three listings. In pass 2 the comment and the CONSTANT show 00
// without using up an address, so the first LOAD is also at 00 and RETURN, the sixth instruction,
// is at 05. Pass 3 rebuilds each row from its fields, so "s0, 00" becomes "s0,00".
TEST(EndToEnd, TheBundledExampleRunsThroughTheCheckingPasses) {
  ScopedTempDir dir;
  dir.write("demo.nvx", nuvra_test::readFile(std::filesystem::path(NUVRA_SOURCE_DIR) / "examples" / "demo.nvx"));
  dir.write("nuvrasm.dat", nuvrasm_test::shippedTemplate());
  const RunResult run = assemble(dir, {"demo"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            kBannerLines + kPass1 +
                lines({"; demo program", "CONSTANT limit, 3C", "start: LOAD s0, 00 ; clear counter", "loop: ADD s0, 01",
                       "SUB s0, limit ; test", "JUMP NZ, loop", "OUTPUT s0, (s1)", "RETURN", ""}) +
                kPass2 +
                lines({"00    ; demo program", "00  CONSTANT limit, 3C", "00  start: LOAD s0, 00 ; clear counter",
                       "01  loop: ADD s0, 01", "02  SUB s0, limit ; test", "03  JUMP NZ, loop", "04  OUTPUT s0, (s1)",
                       "05  RETURN "}) +
                kPass3 +
                lines({"  ; demo program", "CONSTANT limit,3C", "start: LOAD s0,00 ; clear counter", "loop: ADD s0,01",
                       "SUB s0,limit ; test", "JUMP NZ,loop", "OUTPUT s0,(s1)", "RETURN "}) +
                afterPassThree("demo"));
}

// On a case-sensitive file system only "Demo.nvx" exists, so the run succeeds only if the source
// is opened under the name as typed. The text after pass 3 is still expected with the lower-case
// "demo".
TEST(EndToEnd, ANameWithCapitalsOpensTheFileAsTyped) {
  ScopedTempDir dir;
  dir.write("Demo.nvx", "LOAD s0, 05\r\n");
  dir.write("nuvrasm.dat", nuvrasm_test::shippedTemplate());
  const RunResult run = assemble(dir, {"Demo"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, kBannerLines + kPass1 + lines({"LOAD s0, 05", ""}) + kPass2 + lines({"00  LOAD s0, 05"}) + kPass3 +
                         lines({"LOAD s0,05"}) + afterPassThree("demo"));
}

// The undeclared label is found only in pass 3, after both earlier listings are complete. Its
// error block comes before the row it concerns, and the run ends there. No nuvrasm.dat is
// supplied, and the output expected does not mention it.
TEST(EndToEnd, SourceErrorsExitWithOneAndWriteNoFile) {
  ScopedTempDir dir;
  dir.write("bad.nvx", "JUMP nowhere\n");
  const RunResult run = assemble(dir, {"bad"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kBannerLines + kPass1 + lines({"JUMP nowhere", ""}) + kPass2 + lines({"00  JUMP nowhere"}) +
                         kPass3 +
                         lines({"", "ERROR - Label 'nowhere' used in Operand has not been declared.",
                                "        Check label characters (labels are case sensitive).",
                                "        CONSTANT directives must occur before label is used.",
                                "Please correct and try again.", "", "JUMP nowhere"}));
  // Equality with a one-element set checks both that nothing was added and that the source is
  // still there.
  EXPECT_EQ(filesIn(dir), std::set<std::string>{"bad.nvx"});
}

// A source of zero bytes opens normally, so the pass 1 title is already printed when the first
// read finds nothing. The failure is then the general block with code 62, not the one for a
// missing file.
TEST(EndToEnd, AnEmptySourceIsCodeSixtyTwo) {
  ScopedTempDir dir;
  dir.write("empty.nvx", "");
  const RunResult run = assemble(dir, {"empty"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kBannerLines + kPass1 + unexpectedBlock("62"));
}

// The name exists, so this is not reported as a missing program file. It fails with code 75 before
// the pass 1 title, whereas the empty source fails after it.
TEST(EndToEnd, ADirectoryAsTheSourceFailsBeforePassOne) {
  ScopedTempDir dir;
  std::filesystem::create_directory(dir.path() / "folder.nvx");
  const RunResult run = assemble(dir, {"folder"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kBannerLines + unexpectedBlock("75"));
}

// The long line has 1048577 characters, 2^20 + 1, without its newline. The leading ';' makes it a
// comment, so its length is the only thing at issue. "; short" is expected in the output because
// rows are echoed as they are read. The length is a literal here, so it must be kept in step if
// the bound changes.
TEST(EndToEnd, ALineBeyondTheBoundIsOutOfMemory) {
  ScopedTempDir dir;
  std::string line(1048577, 'x');
  line[0] = ';';
  dir.write("long.nvx", "; short\n" + line + "\n");
  const RunResult run = assemble(dir, {"long"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kBannerLines + kPass1 +
                         lines({"; short", "", "EXECUTE FAILURE - NUVRASM Out of memory.",
                                "                  This is unlikely to reflect the memory capacity",
                                "                  of your machine, but more likely the limits of",
                                "                  this simple program.",
                                "                  Please try to reduce the size of your NVX file",
                                "                  by using shorter comments and labels.",
                                "                  Your NVX file would be a useful test case,",
                                "                  so please consider sending it to:- ", "",
                                "                        Tobrin", "                        Zentrik Ltd", "",
                                "                        email: nuvra-support@example.org", ""}));
}

// All 600 ADD rows are echoed before the block. The five NOP rows are there to be left unread: NOP
// is no known keyword, so a pass that went on to them would print an error that the expected text
// does not have.
TEST(EndToEnd, TheSixHundredthRowEndsTheRun) {
  ScopedTempDir dir;
  dir.write("many.nvx", repeated("ADD s1, 01", 600) + repeated("NOP", 5));
  const RunResult run = assemble(dir, {"many"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kBannerLines + kPass1 + repeated("ADD s1, 01", 600) +
                         lines({"", "EXECUTE FAILURE - NVX file contains too many lines.",
                                "                  This problem is likely to occur if your NVX file",
                                "                  contains more than 600  lines. Remember NUVRA",
                                "                  currently supports programs upto 256 instructions.", "",
                                "                  If this does not explain the cause of failure,",
                                "                  please send your NVX file to:-", "",
                                "                        Tobrin", "                        Zentrik Ltd", "",
                                "                        email: nuvra-support@example.org", "", ""}));
}

// Every write to /dev/full fails with "no space left on device". The device is not found on all
// systems, hence the skip.
TEST(EndToEnd, AConsoleThatCannotBeWrittenIsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ScopedTempDir dir;
  dir.write("ok.nvx", "RETURN\n");
  RunOptions options;
  options.workingDirectory = dir.path();
  // The shell is needed to redirect the output. With sh -c, the first argument after the script
  // becomes $0, so the program's path arrives as a value and, being quoted, may contain spaces.
  // The shell's exit status is that of this single command.
  const RunResult run =
      nuvra_test::runProgram("/bin/sh", {"-c", std::string("\"$0\" ok > /dev/full"), NUVRASM_BINARY}, options);
  EXPECT_EQ(run.exitStatus, 1);
}

}  // namespace
}  // namespace nuvrasm

#endif  // NUVRASM_BINARY
