// What passes 1 to 3 report, and when: console lines until the console is shut; the held
// diagnostics in line order with their notes, at most 50 errors, the console's among them.

#include "assembler/passes/source_report.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/assembler/planted_failure_platform.h"

namespace nuvrasm {
namespace {

TEST(SourceReport, TheConsoleShowsLinesUntilItIsShut) {
  PlantedFailurePlatform platform;
  SourceReport report(platform, "prog.nvx");
  report.writeLine("before");
  EXPECT_TRUE(report.consoleOpen());
  report.shutConsole();
  report.writeLine("after");
  EXPECT_FALSE(report.consoleOpen());
  EXPECT_EQ(platform.console, "before\n");
}

TEST(SourceReport, HeldLinesAreWrittenInLineOrderWithTheirNotes) {
  PlantedFailurePlatform platform;
  SourceReport report(platform, "prog.nvx");
  report.error(7, "late");
  report.warning(2, "early");
  report.note(std::string("a hint"));
  report.note(std::nullopt);  // no hint: nothing
  report.error(2, "same line, later");
  EXPECT_EQ(platform.diagnostics, "");  // nothing before the checking is over
  report.writeDiagnostics();
  EXPECT_EQ(platform.diagnostics,
            "prog.nvx:2: warning: early\n"
            "prog.nvx:2: note: a hint\n"
            "prog.nvx:2: error: same line, later\n"
            "prog.nvx:7: error: late\n");
}

TEST(SourceReport, OfMoreThanFiftyErrorsTheConsolesAndFortyNineOthersAreShown) {
  PlantedFailurePlatform platform;
  SourceReport report(platform, "prog.nvx");
  report.error(1000, "the console's");  // the first error the run meets
  for (std::size_t line = 1; line <= 60; ++line) report.error(line, "another");
  report.writeDiagnostics();
  std::string expected;
  for (std::size_t line = 1; line <= 49; ++line) expected += "prog.nvx:" + std::to_string(line) + ": error: another\n";
  expected += "prog.nvx:1000: error: the console's\n";
  expected += "prog.nvx: too many errors; the first 50 are shown\n";
  EXPECT_EQ(platform.diagnostics, expected);
}

TEST(SourceReport, ABlockIsOneLineWithoutItsOpening) {
  EXPECT_EQ(messageInOneLine("\nERROR - Address exceeds FF hex.\n        Make a shorter program.\n"),
            "Address exceeds FF hex. Make a shorter program.");
  EXPECT_EQ(messageInOneLine("  plain text  "), "plain text");
}

}  // namespace
}  // namespace nuvrasm
