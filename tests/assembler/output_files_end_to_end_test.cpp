// The built nuvrasm run in a fresh directory: the worked example byte for byte, the missing
// template and failures of the real file system while the output files are written.

#ifdef NUVRASM_BINARY

#include <gtest/gtest.h>

#include <filesystem>

#include "process_runner.h"
#include "scoped_temp_dir.h"
#include "tests/assembler/back_end_support.h"

namespace {

using nuvra_test::ScopedTempDir;
using nuvrasm_test::consoleThrough;
using nuvrasm_test::fixture;
using nuvrasm_test::unexpectedBlock;

// In the order they are written, all before pass 7, so they must be there when only the template
// is missing.
const char* const kEarlierFiles[] = {"format.nvx", "demo.log", "demo.coe", "demo.hex"};

std::string shippedTemplate() { return nuvra_test::readFile(std::string(NUVRA_SOURCE_DIR) + "/data/nuvrasm.dat"); }

struct DemoDirectory {
  ScopedTempDir dir;
  DemoDirectory(bool withTemplate = true) {
    dir.write("demo.nvx", fixture("demo/demo.nvx"));
    if (withTemplate) dir.write("nuvrasm.dat", shippedTemplate());
  }
  nuvra_test::RunResult run(const std::vector<std::string>& arguments = {"demo"}) {
    nuvra_test::RunOptions options;
    options.workingDirectory = dir.path();
    return nuvra_test::runProgram(NUVRASM_BINARY, arguments, options);
  }
  // The command line under /bin/sh, for redirections.
  nuvra_test::RunResult runShell(const std::string& command) {
    nuvra_test::RunOptions options;
    options.workingDirectory = dir.path();
    return nuvra_test::runProgram("/bin/sh", {"-c", std::string(NUVRASM_BINARY) + " " + command}, options);
  }
};

// The .edn of the demo, built from the template line by line as pass 7 must copy it.
std::string expectedDemoEdn() {
  const std::string templateText = shippedTemplate();
  std::string edn;
  std::size_t start = 0;
  // Walks the template one newline at a time; text after the last newline would not be copied.
  for (std::size_t end; (end = templateText.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = templateText.substr(start, end - start);
    // 7 is the length of the placeholder; the first one on a line gives way to the program's base
    // name.
    if (std::size_t at = line.find("PROGROM"); at != std::string::npos) line.replace(at, 7, "demo");
    if (std::size_t at = line.find("INIT_0"); at != std::string::npos) {
      // The character after INIT_0 tells the rows apart. Row 0 holds the demo's code and the
      // others 64 zeros; at four digits a word, a row has room for sixteen words.
      const std::string digits = line[at + 6] == '0'
                                     ? "00000000000000000000000000000000000000008080F0109501603C40010000"
                                     : std::string(64, '0');
      // Fills the first empty pair of quotes after the name. A template line without one would
      // make replace() throw std::out_of_range instead of passing unnoticed.
      line.replace(line.find("\"\"", at), 2, "\"" + digits + "\"");
    }
    edn += line + "\r\n";
  }
  return edn;
}

TEST(OutputFilesEndToEnd, WorkedExampleGivesAllFiveFilesAndTheConsoleByteForByte) {
  DemoDirectory demo;
  const nuvra_test::RunResult result = demo.run();
  EXPECT_EQ(result.out, fixture("demo/console.txt"));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exitStatus, 0);
  for (const char* name : kEarlierFiles) EXPECT_EQ(demo.dir.read(name), fixture(std::string("demo/") + name)) << name;
  EXPECT_EQ(demo.dir.read("demo.edn"), expectedDemoEdn());
}

TEST(OutputFilesEndToEnd, OptionsChangeOnlyWhatTheyAskFor) {
  const struct {
    std::vector<std::string> arguments;
    std::string out;
    bool memoryImage;
  } cases[] = {
      {{"-q", "demo"}, "", false},
      {{"--quiet", "--mem", "demo"}, "", true},
      {{"--mem", "--", "demo"}, fixture("demo/console.txt"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    DemoDirectory demo;
    const nuvra_test::RunResult result = demo.run(c.arguments);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
    for (const char* name : kEarlierFiles) EXPECT_EQ(demo.dir.read(name), fixture(std::string("demo/") + name)) << name;
    EXPECT_EQ(demo.dir.read("demo.edn"), expectedDemoEdn());
    EXPECT_EQ(demo.dir.exists("demo.mem"), c.memoryImage);
    if (c.memoryImage) {
      EXPECT_EQ(demo.dir.read("demo.mem").size(), 256u * 5);
    }
  }
}

TEST(OutputFilesEndToEnd, AQuietRunStillWritesAFileThatIsItsStandardOutput) {
  DemoDirectory demo;
  const nuvra_test::RunResult result = demo.runShell("-q demo > demo.log");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(demo.dir.read("demo.log"), fixture("demo/demo.log"));
}

TEST(OutputFilesEndToEnd, ARefusedOptionWritesNoFile) {
  DemoDirectory demo;
  const nuvra_test::RunResult result = demo.run({"-q", "--mem", "--memory", "demo"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "nuvrasm: unknown option '--memory'\nTry 'nuvrasm --help' for more information.\n");
  EXPECT_EQ(result.exitStatus, 2);
  for (const char* name : {"format.nvx", "demo.log", "demo.coe", "demo.hex", "demo.edn", "demo.mem"})
    EXPECT_FALSE(demo.dir.exists(name)) << name;
}

// The missing template is reported only after the pass 7 line, so the files of passes 4 to 6 are
// already complete and no .edn has been left behind.
TEST(OutputFilesEndToEnd, MissingTemplateLeavesTheFourEarlierFilesAndNoEdn) {
  DemoDirectory demo(false);
  const nuvra_test::RunResult result = demo.run();
  EXPECT_EQ(result.out, consoleThrough("PASS 7 - Writing EDIF program ROM design file 'demo.edn'.") +
                            "\n"
                            "FILE ERROR - Could not locate data file called 'nuvrasm.dat'.\n"
                            "             Please check that this file is located in the same\n"
                            "             directory as NUVRASM.EXE.\n"
                            "\n");
  EXPECT_EQ(result.exitStatus, 1);
  for (const char* name : kEarlierFiles) EXPECT_EQ(demo.dir.read(name), fixture(std::string("demo/") + name)) << name;
  EXPECT_FALSE(demo.dir.exists("demo.edn"));
}

// Pass 4 writes format.nvx over the source itself, so the program must have read the whole source
// by then. The argument in capitals also has to lead to the lower-case file names.
TEST(OutputFilesEndToEnd, ASourceNamedFormatNvxIsReplacedByItsFormattedVersion) {
  ScopedTempDir dir;
  dir.write("format.nvx", fixture("demo/demo.nvx"));
  dir.write("nuvrasm.dat", shippedTemplate());
  nuvra_test::RunOptions options;
  options.workingDirectory = dir.path();
  const nuvra_test::RunResult result = nuvra_test::runProgram(NUVRASM_BINARY, {"FORMAT"}, options);
  EXPECT_EQ(result.exitStatus, 0);
  std::string expected = fixture("demo/format.nvx");
  // The formatted text mentions its source file; that first mention, 8 characters long, is the one
  // difference from the demo's.
  expected.replace(expected.find("demo.nvx"), 8, "format.nvx");
  EXPECT_EQ(dir.read("format.nvx"), expected);
  EXPECT_TRUE(dir.read("format.coe").starts_with("Component_Name=format;\r\n"));
}

TEST(OutputFilesEndToEnd, ADirectoryWhereTheLogShouldBeIsCode75) {
  DemoDirectory demo;
  // With a directory of that name in the way the log cannot be opened for writing, so pass 5 fails
  // before a log exists.
  std::filesystem::create_directory(demo.dir.path() / "demo.log");
  const nuvra_test::RunResult result = demo.run();
  EXPECT_EQ(result.out, consoleThrough("PASS 5 - Assemble - Log file 'demo.log'.") + unexpectedBlock("75"));
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(demo.dir.read("format.nvx"), fixture("demo/format.nvx"));
  for (const char* later : {"demo.coe", "demo.hex", "demo.edn"}) EXPECT_FALSE(demo.dir.exists(later)) << later;
}

TEST(OutputFilesEndToEnd, AnOutputLinkedToAFullDeviceIsCode61) {
  // /dev/full can be opened but refuses writes for lack of space, and not every system has it.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const struct {
    std::string link;
    std::string passLine;
    std::vector<std::string> intact;
    // For demo.coe just demo.edn is listed; demo.hex, which belongs to the same pass, is left
    // unchecked there.
    std::vector<std::string> absent;
  } cases[] = {
      {"format.nvx",
       "PASS 4 - Writing formatted version of program to file 'format.nvx'",
       {},
       {"demo.log", "demo.coe", "demo.hex", "demo.edn"}},
      {"demo.coe", "PASS 6 - Writing ROM template file 'demo.coe'.", {"format.nvx", "demo.log"}, {"demo.edn"}},
      {"demo.edn",
       "PASS 7 - Writing EDIF program ROM design file 'demo.edn'.",
       {"format.nvx", "demo.log", "demo.coe", "demo.hex"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // Each case gets a new directory, so that the link of one case cannot make an earlier pass of
    // the next one fail.
    DemoDirectory demo;
    std::filesystem::create_symlink("/dev/full", demo.dir.path() / c.link);
    const nuvra_test::RunResult result = demo.run();
    EXPECT_EQ(result.out, consoleThrough(c.passLine) + unexpectedBlock("61"));
    EXPECT_EQ(result.exitStatus, 1);
    for (const std::string& name : c.intact) EXPECT_EQ(demo.dir.read(name), fixture("demo/" + name)) << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(demo.dir.exists(name)) << name;
  }
}

}  // namespace

#endif  // NUVRASM_BINARY
