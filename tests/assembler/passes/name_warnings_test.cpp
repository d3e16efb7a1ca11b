// The warnings about names: a label on more than one row (the last is used, the line names the
// earlier ones) and a label or CONSTANT name that is two hex digits or a register, which no
// operand can refer to. Warnings leave the run clean.

#include "assembler/passes/name_warnings.h"

#include <gtest/gtest.h>

#include <string>

#include "assembler/in_memory/assemble_source.h"

namespace nuvrasm {
namespace {

TEST(NameWarnings, ALabelOnSeveralRowsIsWarnedAboutOnTheLastNamingTheEarlierLines) {
  const AssembledSource result = assembleSource("x: LOAD s0, 01\nRETURN\nx: RETURN\n\nx: JUMP x\n");
  ASSERT_TRUE(result.clean());
  ASSERT_EQ(result.diagnostics.size(), 1u);
  const SourceDiagnostic& warning = result.diagnostics.front();
  EXPECT_EQ(warning.kind, DiagnosticKind::Warning);
  EXPECT_EQ(warning.line, 5u);
  EXPECT_NE(warning.text.find("'x'"), std::string::npos) << warning.text;
  EXPECT_NE(warning.text.find("1 and 3"), std::string::npos) << warning.text;
}

TEST(NameWarnings, ANameThatReadsAsANumberOrARegisterIsWarnedAbout) {
  struct Case {
    const char* source;
    std::size_t line;
  };
  for (const Case& c :
       {Case{"; names\nab: RETURN\n", 2}, Case{"CONSTANT fe, 05\nRETURN\n", 1}, Case{"s7: RETURN\n", 1}}) {
    const AssembledSource result = assembleSource(c.source);
    EXPECT_TRUE(result.clean()) << c.source;
    ASSERT_EQ(result.diagnostics.size(), 1u) << c.source;
    EXPECT_EQ(result.diagnostics.front().kind, DiagnosticKind::Warning) << c.source;
    EXPECT_EQ(result.diagnostics.front().line, c.line) << c.source;
  }
}

TEST(NameWarnings, OrdinaryNamesGiveNone) {
  for (const char* source : {"loop: JUMP loop\n", "CONSTANT limit, 3C\nabc: RETURN\n", "s: RETURN\nsG: RETURN\n"})
    EXPECT_TRUE(assembleSource(source).diagnostics.empty()) << source;
}

}  // namespace
}  // namespace nuvrasm
