// Diagnostics of a document: every error and warning the assembler's standard error gives,
// each with the range of the part of its row at fault, notes after "; ", without the bound on
// their number.

#include "language_server/ide/analysis.h"

#include <gtest/gtest.h>

#include "common/text/line_bound.h"
#include "tests/language_server/ide_test_support.h"

namespace nuvrals {
namespace {

using nuvrals_test::analysed;
using nuvrals_test::rangeOf;
using nuvrals_test::textAt;

TEST(Analysis, CleanSourceHasNoDiagnosticsAndEveryInstructionItsWord) {
  const auto analysis =
      analysed("CONSTANT limit, 3C\nstart: LOAD s0, 00\r\nloop: ADD s0, 01\rSUB s0, limit\nJUMP NZ, loop\n");
  EXPECT_TRUE(analysis->diagnostics().empty());
  EXPECT_TRUE(analysis->assembles());
  struct Row {
    std::size_t line;
    const char* address;
    const char* code;
  };
  // Words as the instruction set encodes them: LOAD sX,kk 0Xkk, ADD 4Xkk, SUB 6Xkk, JUMP NZ 95aa.
  for (const Row& row : {Row{1, "00", "0000"}, Row{2, "01", "4001"}, Row{3, "02", "603C"}, Row{4, "03", "9501"}}) {
    const nuvrasm::SourceLine* found = analysis->rowOnLine(row.line);
    ASSERT_NE(found, nullptr) << row.line;
    EXPECT_EQ(found->address, row.address) << row.line;
    EXPECT_EQ(found->code, row.code) << row.line;
  }
}

TEST(Analysis, EachDiagnosticCoversTheWordAtFault) {
  const auto analysis = analysed(
      "start: MOVE s0, 01\n"   // 0: no such instruction: the word
      "  ADD r0, 01\n"         // 1: a register form: the first operand
      "bad-x: LOAD s0, 01\n"   // 2: a label of other characters: the label
      "  JUMP nowhere ; é😀\n"  // 3: an undeclared label: the operand
      "  RETURN\n");
  struct Expected {
    std::size_t line;
    const char* word;
  };
  const Expected expected[] = {{0, "MOVE"}, {1, "r0"}, {2, "bad-x"}, {3, "nowhere"}};
  ASSERT_EQ(analysis->diagnostics().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Diagnostic& diagnostic = analysis->diagnostics()[i];
    EXPECT_EQ(diagnostic.severity, Severity::Error);
    EXPECT_EQ(diagnostic.range, rangeOf(*analysis, expected[i].line, expected[i].word))
        << i << ": " << textAt(*analysis, diagnostic.range);
  }
}

TEST(Analysis, NotesFollowTheirDiagnosticAfterASemicolon) {
  const auto analysis = analysed("ADD s0, 1\n");
  ASSERT_EQ(analysis->diagnostics().size(), 1u);
  // The message as the assembler's diagnostics line has it, its note after "; ".
  const std::string& message = analysis->diagnostics()[0].message;
  EXPECT_TRUE(message.starts_with("Label '1' used in Operand has not been declared.")) << message;
  const std::size_t note = message.find("; ");
  ASSERT_NE(note, std::string::npos) << message;
  EXPECT_NE(message.find("01", note), std::string::npos) << message;  // the two-digit form of the number
}

TEST(Analysis, ReportsEveryDiagnosticTwoOnOneLineAndBeyondFifty) {
  std::string source = "a: LOAD s0, 01\n";
  for (int i = 0; i < 60; ++i) source += "JUMP nowhere\n";
  source += "a: LOAD s0, 02\n";
  const auto analysis = analysed(source);
  std::size_t errors = 0;
  for (const Diagnostic& diagnostic : analysis->diagnostics()) errors += diagnostic.severity == Severity::Error;
  EXPECT_EQ(errors, 60u);
  // The label on two rows is warned on the last of them, where operands refer to it.
  const Diagnostic& last = analysis->diagnostics().back();
  EXPECT_EQ(last.severity, Severity::Warning);
  EXPECT_EQ(last.range, rangeOf(*analysis, 61, "a"));

  // Two on one line, each on its own word: a label that reads as a register, and a register
  // where JUMP wants an address; then two errors about one CONSTANT row.
  const auto both = analysed("s1: JUMP s1\nk: CONSTANT k, 1\n");
  ASSERT_EQ(both->diagnostics().size(), 4u);
  EXPECT_EQ(both->diagnostics()[0].severity, Severity::Warning);
  EXPECT_EQ(both->diagnostics()[0].range, rangeOf(*both, 0, "s1"));
  EXPECT_EQ(both->diagnostics()[1].severity, Severity::Error);
  EXPECT_EQ(both->diagnostics()[1].range, rangeOf(*both, 0, "s1", 1));
  EXPECT_EQ(both->diagnostics()[2].range, rangeOf(*both, 1, "k", 1));  // the name used as a label
  EXPECT_EQ(both->diagnostics()[3].range, rangeOf(*both, 1, "1"));     // the value
}

TEST(Analysis, AFailureThatEndsTheReadingIsOneErrorOnItsLine) {
  const std::string longLine(nuvra::kLineBound + 1, 'x');
  const auto analysis = analysed("LOAD s0, 01\nJUMP nowhere\n" + longLine + "\nJUMP nowhere\n");
  ASSERT_EQ(analysis->diagnostics().size(), 1u);
  EXPECT_EQ(analysis->diagnostics()[0].range, analysis->lines().wholeLine(2));
  EXPECT_EQ(analysis->diagnostics()[0].message, "line 3 is longer than 1048576 bytes");
  EXPECT_FALSE(analysis->assembles());

  const auto empty = analysed("");
  ASSERT_EQ(empty->diagnostics().size(), 1u);  // the assembler refuses an empty source
  EXPECT_EQ(empty->diagnostics()[0].message, "the file is empty");
}

TEST(Analysis, ADocumentOverSixtyFourMegabytesIsOneDiagnostic) {
  const auto analysis = analysed(std::string(Analysis::kLargestDocument + 1, '\n'));
  ASSERT_EQ(analysis->diagnostics().size(), 1u);
  EXPECT_EQ(analysis->diagnostics()[0].message, "document too large");
  EXPECT_EQ(analysis->diagnostics()[0].range, TextRange{});
  // One byte less is read: its one line is over the line bound.
  const auto largest = analysed(std::string(Analysis::kLargestDocument, ';'));
  ASSERT_EQ(largest->diagnostics().size(), 1u);
  EXPECT_EQ(largest->diagnostics()[0].message, "line 1 is longer than 1048576 bytes");
}

TEST(Analysis, TooManyRowsIsTheAssemblersErrorAtTheLastRowRead) {
  std::string source;
  for (int i = 0; i < 700; ++i) source += ";\n";  // rows without an address, so no address runs out
  const auto analysis = analysed(source);
  ASSERT_FALSE(analysis->diagnostics().empty());
  const Diagnostic& diagnostic = analysis->diagnostics().front();
  EXPECT_EQ(diagnostic.range.start.line, 599u);
  EXPECT_NE(diagnostic.message.find("too many lines"), std::string::npos) << diagnostic.message;
}

}  // namespace
}  // namespace nuvrals
