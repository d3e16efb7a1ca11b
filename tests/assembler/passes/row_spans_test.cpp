// Where pass 1 finds each part of a row in its line, and which part each diagnostic of passes 1
// to 3 is about: what front ends point an editor's range at.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "assembler/passes/address_assigner.h"
#include "assembler/passes/operand_resolver.h"
#include "assembler/passes/source_reader.h"
#include "tests/assembler/assembler_test_support.h"
#include "tests/support/assembler/planted_failure_platform.h"

namespace nuvrasm {
namespace {

std::string_view textOf(std::string_view line, ColumnSpan span) { return line.substr(span.start, span.length); }

TEST(RowSpans, CoverEachPartWithoutTheBlanksAroundIt) {
  struct Case {
    std::string_view line, label, keyword, operand1, operand2, comment;
  };
  const Case cases[] = {
      {"  loop : add  s0 , 01 ; é next", "loop", "add", "s0", "01", " é next"},
      {"JUMP NZ,loop", "", "JUMP", "NZ", "loop", ""},
      {"\tcall sub", "", "call", "", "sub", ""},  // no condition: the target is the second operand
      {"RETURN", "", "RETURN", "", "", ""},
      {"return c ;x", "", "return", "c", "", "x"},
      {"ENABLE INTERRUPT", "", "ENABLE", "INTERRUPT", "", ""},
      {"CONSTANT name , 7F", "", "CONSTANT", "name", "7F", ""},
      {"x: MOVE s0, 01", "x", "MOVE", "", "", ""},  // no keyword: its first word
      {";only a comment", "", "", "", "", "only a comment"},
      {"RR s3", "", "RR", "s3", "", ""},
  };
  for (const Case& c : cases) {
    const nuvrasm_test::PassRun run = nuvrasm_test::runPass(1, std::string(c.line) + "\n");
    const RowSpans& spans = run.assembly->lines.row(1).spans;
    EXPECT_EQ(textOf(c.line, spans.label), c.label) << c.line;
    EXPECT_EQ(textOf(c.line, spans.keyword), c.keyword) << c.line;
    EXPECT_EQ(textOf(c.line, spans.operand1), c.operand1) << c.line;
    EXPECT_EQ(textOf(c.line, spans.operand2), c.operand2) << c.line;
    EXPECT_EQ(textOf(c.line, spans.comment), c.comment) << c.line;
  }
}

// Passes 1 to 3 over the source, and what they hold for the diagnostics.
std::vector<HeldDiagnostic> diagnosticsOf(const std::string& source) {
  PlantedFailurePlatform platform;
  platform.files["prog.nvx"] = source;
  auto assembly = std::make_unique<Assembly>();
  assembly->openedName = "prog.nvx";
  auto file = platform.openInput("prog.nvx");
  SourceReport report(platform, assembly->openedName);
  readSource(*file, *assembly, report);
  assignAddresses(*assembly, report);
  resolveOperands(*assembly, report);
  return report.takeDiagnostics();
}

TEST(RowSpans, EachDiagnosticNamesThePartOfItsRowItIsAbout) {
  struct Case {
    std::string_view line;
    RowPart part;
  };
  const Case cases[] = {
      {"MOVE s0, 01", RowPart::Keyword},  // no instruction type
      {"ADD", RowPart::Keyword},          // operands missing
      {"RETURN X", RowPart::Operand1},    // condition
      {"ADD r0, 01", RowPart::Operand1},  // register form
      {"SL0 sG", RowPart::Operand1},      // register digit
      {"bad-label: ADD s0, 01", RowPart::Label},
      {"ADDRESS FFF", RowPart::Operand1},
      {"ADD s0, 1", RowPart::Operand2},  // an undeclared name
      {"JUMP no_such", RowPart::Operand2},
      {"INPUT s0, (r1)", RowPart::Operand2},  // port register
      {"CONSTANT a-b, 01", RowPart::Operand1},
      {"CONSTANT k, 1", RowPart::Operand2},
      {"JUMP s0", RowPart::Operand2},  // a register where an address goes
  };
  for (const Case& c : cases) {
    const std::vector<HeldDiagnostic> held = diagnosticsOf(std::string(c.line) + "\n");
    ASSERT_FALSE(held.empty()) << c.line;  // the first is the one the row's check found
    EXPECT_EQ(held[0].kind, DiagnosticKind::Error) << c.line;
    EXPECT_EQ(held[0].part, c.part) << c.line;
  }
}

TEST(RowSpans, TakenDiagnosticsAreAllOfThemInLineOrder) {
  std::string source = "ENABLE INTERRUPT\n";
  for (int i = 0; i < 60; ++i) source += "JUMP nowhere\n";
  source += "a: LOAD s0, 01\na: LOAD s0, 02\n";
  const std::vector<HeldDiagnostic> held = diagnosticsOf(source);
  ASSERT_EQ(held.size(), 62u);  // 60 errors, beyond the bound of the written lines, and two warnings
  EXPECT_EQ(held.front().kind, DiagnosticKind::Warning);  // no word at FF
  EXPECT_EQ(held.front().part, RowPart::Keyword);
  EXPECT_EQ(held.back().line, 63u);  // the label warned on the last row that carries it
  EXPECT_EQ(held.back().part, RowPart::Label);
  for (std::size_t i = 1; i < held.size(); ++i) EXPECT_LE(held[i - 1].line, held[i].line);
}

}  // namespace
}  // namespace nuvrasm
