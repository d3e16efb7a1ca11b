#include "assembler/app/driver.h"

#include <gtest/gtest.h>

#include "common/text/ascii_case.h"
#include "common/text/command_tail.h"
#include "tests/assembler/assembler_test_support.h"

namespace nuvrasm {
namespace {

using nuvrasm_test::kBannerLines;
using nuvrasm_test::lines;
using nuvrasm_test::repeated;
using nuvrasm_test::runProgramInMemory;

const std::string kUsage = lines({
    "  Program usage....",
    "",
    "  nuvrasm <filename>[.nvx]",
    "",
    "    where",
    "",
    "      <filename> should be 8 alpha-numerical characters or less.",
    "      [.nvx] file extention is optional on command line but must",
    "      be used to specify the file type.",
});

const std::string kPass1 = lines({"PASS 1 - Reading NVX file with basic format checking", ""});
const std::string kPass2 = lines({"PASS 2 - Computing program addresses and building Label cross reference", ""});
const std::string kPass3 = lines({"", "PASS 3 - Resolving operands, constants and labels", ""});

TEST(Driver, WithoutANameShowsTheUsage) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"   "}, std::vector<std::string>{"", " "}}) {
    const auto run = runProgramInMemory("RETURN\n", arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.platform.console, kBannerLines + kUsage);
  }
}

const std::string kHelp = lines({
    "Usage: nuvrasm [OPTION]... [--] FILE[.nvx]",
    "       nuvrasm --help | --version",
    "",
    "Assemble the NVX source FILE.nvx for the NUVRA processor into format.nvx,",
    "FILE.log and the ROM images FILE.coe, FILE.hex and FILE.edn, written into",
    "the current directory.",
    "",
    "  -q, --quiet    print nothing on standard output; errors, warnings, the",
    "                 files and the exit status stay as they are",
    "      --mem      also write FILE.mem, the program memory one word a line,",
    "                 as Verilog's $readmemh reads it",
    "      --help     print this text and exit",
    "      --version  print the version line and exit",
    "",
    "Options come before FILE; a FILE that begins with '-' follows '--'.",
    "The language, the files and the messages: man nuvrasm",
});

TEST(Driver, HelpAndVersionAnswerAloneWithStatusZero) {
  const struct {
    std::vector<std::string> arguments;
    std::string console;
  } cases[] = {
      {{"--help"}, kHelp},
      {{"  --help"}, kHelp},
      {{"--version"}, lines({"NUVRASM - Assembler for the NUVRA processor - version 1.00"})},
      {{"-q", "--mem", "--help", "prog"}, kHelp},
      {{"--nonsense", "--version", "--help"}, lines({"NUVRASM - Assembler for the NUVRA processor - version 1.00"})},
  };
  for (const auto& c : cases) {
    PlantedFailurePlatform platform;
    platform.files["--help.nvx"] = "RETURN\n";  // the tail is never taken as a name
    platform.files["--version.nvx"] = "RETURN\n";
    Assembly assembly;
    EXPECT_EQ(runAssembler(c.arguments, assembly, platform), 0);
    EXPECT_EQ(platform.console, c.console) << c.arguments.front();
    EXPECT_TRUE(platform.diagnostics.empty());
  }
}

TEST(Driver, AfterTheEndOfOptionsASourceNameMayBeginWithDashes) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--", "--HELP"}, "--help.nvx"}, {{"--", "--help", "x"}, "--help x.nvx"},
      {{"--", "-h"}, "-h.nvx"},         {{"-q", "--", "--version"}, "--version.nvx"},
      {{"prog", "-q"}, "prog -q.nvx"},
  };
  for (const auto& [arguments, sourceName] : cases) {
    PlantedFailurePlatform platform;
    Assembly assembly;
    EXPECT_THROW(runAssembler(arguments, assembly, platform), FatalError) << sourceName;
    EXPECT_EQ(assembly.sourceName, sourceName);
  }
}

TEST(Driver, AnUnknownOptionOrOneWithAValueIsAUsageErrorThatWritesNothing) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--HELP", "prog"}, "--HELP"}, {{"-h", "prog"}, "-h"},     {{"--version=1"}, "--version=1"},
      {{"--qui", "prog"}, "--qui"},   {{"-qq", "prog"}, "-qq"},   {{"--mem=x", "prog"}, "--mem=x"},
      {{"-m", "prog"}, "-m"},         {{"-q", "-", "prog"}, "-"}, {{"--quiet", "--memory", "prog"}, "--memory"},
  };
  for (const auto& [arguments, text] : cases) {
    const auto run = runProgramInMemory("RETURN\n", arguments);
    EXPECT_EQ(run.status, 2) << text;
    EXPECT_EQ(run.platform.console, "") << text;
    EXPECT_EQ(run.platform.diagnostics,
              "nuvrasm: unknown option '" + text + "'\nTry 'nuvrasm --help' for more information.\n");
    EXPECT_EQ(run.platform.files.size(), 2u) << text;  // the source and the template only
  }
}

// Without a name the usage block stays on the console; options given say on standard error
// what is missing, so that a quiet run does not fail without a word.
TEST(Driver, OptionsWithoutASourceNameSayOnStandardErrorThatOneIsNeeded) {
  const struct {
    std::vector<std::string> arguments;
    bool usageBlockShown;
    std::string diagnostics;
  } cases[] = {
      {{}, true, ""},
      {{"--mem"}, true, "nuvrasm: a source file is needed after the options\n"},
      {{"-q"}, false, "nuvrasm: a source file is needed after the options\n"},
      {{"--quiet", "--"}, false, "nuvrasm: a source file is needed after the options\n"},
  };
  for (const auto& c : cases) {
    MemoryPlatform platform;
    Assembly assembly;
    EXPECT_EQ(runAssembler(c.arguments, assembly, platform), 2) << c.diagnostics;
    EXPECT_EQ(platform.console.find("Program usage....") != std::string::npos, c.usageBlockShown) << c.diagnostics;
    EXPECT_EQ(platform.diagnostics, c.diagnostics);
  }
}

// A quiet run differs from the same run without -q only in its empty console.
TEST(Driver, AQuietRunKeepsItsDiagnosticsFilesAndStatus) {
  const struct {
    const char* what;
    std::string source;
    bool withTemplate;
  } cases[] = {
      {"clean", "start: LOAD s0, 01\nJUMP start\n", true},
      {"warning", "start: LOAD s0, 01\nstart: JUMP start\n", true},
      {"source error", "LOAD s0\nJUMP nowhere\n", true},
      {"failure block", "RETURN\n", false},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& quiet :
         std::vector<std::vector<std::string>>{{"-q", "prog"}, {"--quiet", "prog"}}) {
      const auto loud = runProgramInMemory(c.source, {"prog"}, c.withTemplate);
      const auto silent = runProgramInMemory(c.source, quiet, c.withTemplate);
      EXPECT_NE(loud.platform.console, "") << c.what;
      EXPECT_EQ(silent.platform.console, "") << c.what;
      EXPECT_EQ(silent.status, loud.status) << c.what;
      EXPECT_EQ(silent.platform.diagnostics, loud.platform.diagnostics) << c.what;
      EXPECT_EQ(silent.platform.files, loud.platform.files) << c.what;
    }
  }
}

TEST(Driver, MemAddsTheMemoryImageWithoutAConsoleLine) {
  const std::string source = "start: LOAD s0, 01\nJUMP start\n";
  const auto plain = runProgramInMemory(source, {"prog"});
  const auto withMem = runProgramInMemory(source, {"--mem", "prog"});
  EXPECT_EQ(withMem.status, 0);
  EXPECT_EQ(withMem.platform.console, plain.platform.console);
  EXPECT_FALSE(plain.platform.files.contains("prog.mem"));
  ASSERT_TRUE(withMem.platform.files.contains("prog.mem"));
  EXPECT_TRUE(withMem.platform.files.at("prog.mem").ends_with("0000\n"));
  EXPECT_EQ(withMem.platform.files.size(), plain.platform.files.size() + 1);
}

struct NameCase {
  std::vector<std::string> arguments;
  std::string sourceName;
  std::string baseName;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << testing::PrintToString(c.arguments); }

class SourceNames : public testing::TestWithParam<NameCase> {};

TEST_P(SourceNames, AreLowerCaseWithTheExtension) {
  const NameCase& c = GetParam();
  PlantedFailurePlatform platform;
  Assembly assembly;
  try {
    runAssembler(c.arguments, assembly, platform);
    ADD_FAILURE() << "no FatalError";
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.input(), nuvra::InputKind::CommandLine);
  }
  EXPECT_EQ(assembly.sourceName, c.sourceName);
  EXPECT_EQ(assembly.baseName, c.baseName);
}

INSTANTIATE_TEST_SUITE_P(
    Driver, SourceNames,
    testing::Values(NameCase{{"Prog"}, "prog.nvx", "prog"}, NameCase{{"PROG.NVX"}, "prog.nvx", "prog"},
                    NameCase{{"test.NVX"}, "test.nvx", "test"}, NameCase{{"prog.txt"}, "prog.txt.nvx", "prog.txt"},
                    NameCase{{"a.b"}, "a.b.nvx", "a.b"}, NameCase{{"nvx"}, "nvx.nvx", "nvx"},
                    NameCase{{".NvX"}, ".nvx", ""}, NameCase{{"  Lead"}, "lead.nvx", "lead"},
                    NameCase{{"", "two"}, "two.nvx", "two"}, NameCase{{"My", "Prog"}, "my prog.nvx", "my prog"},
                    NameCase{{"prog "}, "prog .nvx", "prog "}, NameCase{{"\tTab"}, "\ttab.nvx", "\ttab"},
                    NameCase{{"Dir/Sub/X"}, "dir/sub/x.nvx", "x"}, NameCase{{"../src/Echo"}, "../src/echo.nvx", "echo"},
                    NameCase{{"/abs/p.nvx"}, "/abs/p.nvx", "p"}, NameCase{{"dir/.nvx"}, "dir/.nvx", ""}));

TEST(Driver, OpensTheNameAsTypedOnlyWhenTheLowerCaseFileIsMissing) {
  struct Case {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> files;
    std::string echoed;  // the first line of the file that was opened
  };
  const Case cases[] = {
      {{"Prog"}, {{"Prog.nvx", "; typed\n"}}, "; typed"},
      {{"Prog"}, {{"prog.nvx", "; lower\n"}, {"Prog.nvx", "; typed\n"}}, "; lower"},
      {{"PROG.NVX"}, {{"PROG.NVX", "; typed\n"}}, "; typed"},
      {{"Prog.Nvx"}, {{"Prog.Nvx", "; typed\n"}}, "; typed"},
  };
  for (const Case& c : cases) {
    PlantedFailurePlatform platform;
    platform.files = c.files;
    platform.files["nuvrasm.dat"] = nuvrasm_test::shippedTemplate();
    Assembly assembly;
    EXPECT_EQ(runAssembler(c.arguments, assembly, platform), 0);
    EXPECT_EQ(assembly.sourceName, "prog.nvx");
    EXPECT_EQ(assembly.baseName, "prog");
    EXPECT_EQ(platform.console.substr(0, kBannerLines.size() + kPass1.size() + c.echoed.size() + 1),
              kBannerLines + kPass1 + c.echoed + "\n");
  }
}

TEST(Driver, AMissingSourceQuotesTheLowerCaseName) {
  PlantedFailurePlatform platform;
  platform.files["Prog.NVX"] = "RETURN\n";  // neither prog.nvx nor Prog.nvx
  Assembly assembly;
  try {
    runAssembler({"Prog"}, assembly, platform);
    FAIL() << "no FatalError";
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::FileNotFound);
    reportFailure(failure, assembly, platform);
  }
  EXPECT_EQ(platform.console,
            kBannerLines + lines({"", "ERROR - Could not locate program file called 'prog.nvx'.",
                                  "        Please check that the NVX file is avaialble to NUVRASM.", ""}));
}

TEST(Driver, ACleanSourceRunsThePassesInOrder) {
  const auto run = runProgramInMemory("LOAD s0, 05\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.platform.console, kBannerLines + kPass1 + lines({"LOAD s0, 05", ""}) + kPass2 +
                                      lines({"00  LOAD s0, 05"}) + kPass3 + lines({"LOAD s0,05"}) +
                                      nuvrasm_test::afterPassThree("prog"));
}

TEST(Driver, ASourceWithoutRowsStillListsRowOne) {
  const auto run = runProgramInMemory("\r\n\r\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.platform.console, kBannerLines + kPass1 + lines({""}) + kPass2 + lines({"00    ;"}) + kPass3 +
                                      lines({"  ;"}) + nuvrasm_test::afterPassThree("prog"));
}

TEST(Driver, APassOneErrorEndsAfterTheEmptyLineOfPassOne) {
  const auto run = runProgramInMemory("RETURN\nNOP\nJUMP\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.platform.console,
            kBannerLines + kPass1 +
                lines({"RETURN", "NOP", "", "ERROR - Could not determine instruction type for above line.",
                       "Please correct and try again.", ""}));
}

TEST(Driver, TheTooManyLinesBlockIsFollowedByTheEmptyLineOfPassOne) {
  const auto run = runProgramInMemory(repeated("RETURN", 650));
  EXPECT_EQ(run.status, 1);
  const std::string& console = run.platform.console;
  const std::string tail = lines({"", "                        email: nuvra-support@example.org", "", ""});
  ASSERT_GE(console.size(), tail.size());
  EXPECT_EQ(console.substr(console.size() - tail.size()), tail);
  EXPECT_EQ(console.find("PASS 2"), std::string::npos);
}

TEST(Driver, APassTwoErrorEndsWithTheRowsListingLine) {
  const auto run = runProgramInMemory("RETURN\nbad label:\nRETURN\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.platform.console, kBannerLines + kPass1 + lines({"RETURN", "bad label:", "RETURN", ""}) + kPass2 +
                                      lines({"00  RETURN ", "", "ERROR - Label: bad label",
                                             "        contains illegal characters. Valid caharcters are ",
                                             "        'a' to 'z', 'A' to 'Z', '0' to '9', and underscore.",
                                             "        Labels are case sensitive and must not contain spaces.",
                                             "Please correct and try again.", "", "01  bad label:  "}));
}

TEST(Driver, APassThreeErrorEndsWithTheRowsListingLine) {
  const auto run = runProgramInMemory("JUMP s1\nRETURN\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.platform.console, kBannerLines + kPass1 + lines({"JUMP s1", "RETURN", ""}) + kPass2 +
                                      lines({"00  JUMP s1", "01  RETURN "}) + kPass3 +
                                      lines({"", "ERROR - JUMP instruction does not correctly specify an address.",
                                             "        Address must be specified as a 2 digit hexadecimal value",
                                             "        or as a label used within the program definition.",
                                             "Please correct and try again.", "", "JUMP s1"}));
}

TEST(Driver, AnEmptySourceIsReportedAfterThePassOneLine) {
  const auto run = runProgramInMemory("");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.platform.console,
            kBannerLines + kPass1 +
                lines({"err number =  62 ", "I did not expect this to happen!",
                       "Please could you send your program file and version details to :-", "", "    Tobrin",
                       "    Zentrik Ltd", "", "    email: nuvra-support@example.org"}));
}

TEST(Driver, AFailureToOpenTheSourceComesBeforeThePassOneLine) {
  PlantedFailurePlatform platform;
  platform.files["prog.nvx"] = "RETURN\n";
  platform.openFailures["prog.nvx"] = 75;
  Assembly assembly;
  try {
    runAssembler({"prog"}, assembly, platform);
    FAIL() << "no FatalError";
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.code(), 75);
  }
  EXPECT_EQ(platform.console, kBannerLines);
}

}  // namespace
}  // namespace nuvrasm
