#include "assembler/passes/source_reader.h"

#include <gtest/gtest.h>

#include "common/text/line_bound.h"
#include "tests/assembler/assembler_test_support.h"
#include "tests/assembler/row_text.h"

namespace nuvrasm {
namespace {

using nuvrasm_test::lines;
using nuvrasm_test::runPass;

struct LineEndCase {
  const char* name;
  std::string source;
};

std::ostream& operator<<(std::ostream& out, const LineEndCase& c) {
  return out << testing::PrintToString(std::string(c.name));
}

class LineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(LineEnds, GiveTheSameRowsAndEcho) {
  const auto run = runPass(1, GetParam().source);
  EXPECT_FALSE(run.sourceError);
  EXPECT_EQ(run.console, lines({"; one", "two: RETURN", "; three"}));
  const LineTable& table = run.assembly->lines;
  ASSERT_EQ(table.rows(), 3u);
  EXPECT_EQ(table.row(1).comment, " one");
  EXPECT_EQ(table.row(2).label, "two");
  EXPECT_EQ(table.row(2).keyword, Keyword::Return);
  EXPECT_EQ(table.row(3).comment, " three");
}

INSTANTIATE_TEST_SUITE_P(
    SourceReader, LineEnds,
    testing::Values(LineEndCase{"CrLf", "; one\r\ntwo: RETURN\r\n; three\r\n"},
                    LineEndCase{"Lf", "; one\ntwo: RETURN\n; three\n"},
                    LineEndCase{"Cr", "; one\rtwo: RETURN\r; three\r"},
                    LineEndCase{"NoLastLineEnd", "; one\ntwo: RETURN\n; three"},
                    LineEndCase{"EmptyLinesAnywhere", "\n\n; one\r\n\r\n\r\ntwo: RETURN\n\r\n; three\n\n"},
                    LineEndCase{"EndOfTextStopsReading", "; one\ntwo: RETURN\n; three\n\x1A; four\nNOP\n"},
                    LineEndCase{"EndOfTextEndsLastLine", "; one\ntwo: RETURN\n; three\x1A NOP"}),
    [](const testing::TestParamInfo<LineEndCase>& info) { return info.param.name; });

TEST(SourceReader, BlankOnlyLineIsARowAndEchoedAsIs) {
  const auto run = runPass(1, " \n\t\n");
  EXPECT_EQ(run.console, lines({" ", "\t"}));
  ASSERT_EQ(run.assembly->lines.rows(), 2u);
  EXPECT_EQ(run.assembly->lines.row(1).comment, "");
  EXPECT_EQ(run.assembly->lines.row(1).keyword, Keyword::None);
}

TEST(SourceReader, BytesAboveAsciiAreOrdinaryCharacters) {
  const std::string line = "; \xE4\xF6\xFF caf\xC3\xA9\x01";
  const auto run = runPass(1, line + "\n");
  EXPECT_EQ(run.console, line + "\n");
  EXPECT_EQ(run.assembly->lines.row(1).comment, line.substr(1));
}

TEST(SourceReader, OnlyLineEndsGiveNoRow) {
  const auto run = runPass(1, "\r\n\n\r");
  EXPECT_FALSE(run.sourceError);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.assembly->lines.rows(), 0u);
}

TEST(SourceReader, EmptySourceIsReadPastEnd) {
  for (const std::string& source : {std::string(), std::string("\x1A"), std::string("\x1A; after the end mark")}) {
    PlantedFailurePlatform platform;
    platform.files["prog.nvx"] = source;
    Assembly assembly;
    auto file = platform.openInput("prog.nvx");
    SourceReport report(platform, "prog.nvx");
    try {
      readSource(*file, assembly, report);
      ADD_FAILURE() << "no FatalError for a source of " << source.size() << " bytes";
    } catch (const FatalError& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::Unexpected);
      EXPECT_EQ(failure.code(), 62);
    }
    EXPECT_EQ(platform.console, "");
  }
}

TEST(SourceReader, LineUpToTheBoundIsReadAndOneByteMoreIsOutOfMemory) {
  std::string longest(nuvra::kLineBound, 'x');
  longest[0] = ';';
  const auto run = runPass(1, longest + "\r\n");
  EXPECT_EQ(run.console, longest + "\n");
  EXPECT_EQ(run.assembly->lines.row(1).comment.size(), nuvra::kLineBound - 1);

  PlantedFailurePlatform platform;
  platform.files["prog.nvx"] = std::string("; first\n") + longest + "x";
  Assembly assembly;
  auto file = platform.openInput("prog.nvx");
  SourceReport report(platform, "prog.nvx");
  try {
    readSource(*file, assembly, report);
    ADD_FAILURE() << "no FatalError";
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::OutOfMemory);
  }
  EXPECT_EQ(platform.console, lines({"; first"}));
}

struct SplitCase {
  std::string line;
  std::string label, keyword, operand1, operand2, comment;
};

std::ostream& operator<<(std::ostream& out, const SplitCase& c) {
  return out << testing::PrintToString(std::string(c.line));
}

class Splitting : public testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, FillsTheRowFields) {
  const SplitCase& c = GetParam();
  SourceLine row;
  PlantedFailurePlatform platform;
  SourceReport report(platform, "prog.nvx");
  EXPECT_EQ(splitLine(c.line, row, report), PassOutcome::Clean);
  EXPECT_EQ(platform.console, "");
  EXPECT_EQ(row.label, c.label);
  EXPECT_EQ(row.keyword, nuvrasm_test::keywordNamed(c.keyword));
  EXPECT_EQ(row.operand1, c.operand1);
  EXPECT_EQ(row.operand2, c.operand2);
  EXPECT_EQ(row.comment, c.comment);
}

INSTANTIATE_TEST_SUITE_P(
    SourceReader, Splitting,
    testing::Values(SplitCase{"loop: LOAD s0, 05 ; set: start", "loop", "LOAD", "s0", " 05", " set: start"},
                    SplitCase{"  start : JUMP start", "  start ", "JUMP", "", "start", ""},
                    SplitCase{";", "", "", "", "", ""}, SplitCase{"; a: b ; c", "", "", "", "", " a: b ; c"},
                    SplitCase{"loop:", "loop", "", "", "", ""},
                    SplitCase{"a:LOAD s1,2:3", "a", "LOAD", "s1", "2:3", ""},
                    SplitCase{" \t LOAD s1, x;y", "", "LOAD", "s1", " x", "y"},
                    SplitCase{"Mixed_Case9:", "Mixed_Case9", "", "", "", ""}));

TEST(SourceReader, EndsTheConsoleAfterTheFirstFaultyRowAndReadsTheRestForTheDiagnostics) {
  const auto run = runPass(1, "RETURN\nNOP\nBAD\n");
  EXPECT_TRUE(run.sourceError);
  EXPECT_EQ(run.console, lines({"RETURN", "NOP", "", "ERROR - Could not determine instruction type for above line.",
                                "Please correct and try again."}));
  EXPECT_EQ(run.assembly->lines.rows(), 3u);
  EXPECT_TRUE(run.assembly->lines.row(3).faulty);
}

}  // namespace
}  // namespace nuvrasm
