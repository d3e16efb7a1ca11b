// The assembler's lines on standard error: a source error block's message at its line, the
// warnings about names, and the failure line that goes with a failure block. Expected lines
// are the blocks' messages joined into one line, without "ERROR - ".

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/assembler/assembler_test_support.h"

namespace nuvrasm_test {
namespace {

// The fixture holds no state; each case brings its own source and builds its own run.
class SourceDiagnostics : public testing::TestWithParam<SourceCase> {};

// The diagnostics are compared as one whole text, so a missing line, an extra line or a changed
// order fails as much as a wrong message. An empty expected text demands silence.
TEST_P(SourceDiagnostics, GiveTheLineAndTheMessage) {
  const SourceCase& c = GetParam();
  const InMemory run = runProgramInMemory(c.source);
  EXPECT_EQ(run.platform.diagnostics, c.expected);
}

const std::string kUnknown = "error: Could not determine instruction type for above line.";
// Shared by the messages for line labels (l1) and CONSTANT names (c1). It must match the printed
// text letter for letter, odd spellings included.
const std::string kLabelCharacters =
    "contains illegal characters. Valid caharcters are 'a' to 'z', 'A' to 'Z', '0' to '9', and underscore. "
    "Labels are case sensitive and must not contain spaces.";

// Line ends as an editor counts them: LF, CR LF and CR alone each end one line; empty and
// comment-only lines count.
INSTANTIATE_TEST_SUITE_P(
    LineNumbers, SourceDiagnostics,
    testing::Values(SourceCase{"line_feeds", "LOAD s0, 05\n\n; note\nBOGUS\n", at({"4: " + kUnknown})},
                    SourceCase{"carriage_return_line_feeds", "LOAD s0, 05\r\n\r\n; note\r\nBOGUS\r\n",
                               at({"4: " + kUnknown})},
                    SourceCase{"carriage_returns", "LOAD s0, 05\r\r; note\rBOGUS\r", at({"4: " + kUnknown})},
                    SourceCase{"mixed_and_no_last_line_end", "\n\r\n\rBOGUS", at({"4: " + kUnknown})},
                    SourceCase{"line_feed_then_carriage_return", "LOAD s0, 05\n\rBOGUS\n", at({"3: " + kUnknown})},
                    SourceCase{"carriage_return_twice_then_line_feed", "\r\r\nBOGUS\n", at({"3: " + kUnknown})},
                    // The reader takes 4096 bytes at a time: the CR ends the first block, its LF begins
                    // the next.
                    SourceCase{"carriage_return_line_feed_across_blocks", ";" + std::string(4094, 'x') + "\r\nBOGUS\n",
                               at({"2: " + kUnknown})},
                    SourceCase{"first_line", "BOGUS\nLOAD s0, 05\n", at({"1: " + kUnknown})},
                    SourceCase{"a_clean_run_is_quiet", "start: LOAD s0, 05\r\nJUMP start\r\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    PassOneBlocks, SourceDiagnostics,
    testing::Values(
        SourceCase{"e2", "\nLOAD\n", at({"2: error: Operands missing for instruction in above line."})},
        SourceCase{"e3", "\nRETURN X\n", at({"2: error: Invalid flag test condition for RETURN instruction."})},
        SourceCase{"e4", "\nJUMP Q, 10\n",
                   at({"2: error: Invalid condition for JUMP instruction. Note that comma must imediately follow "
                       "condition."})},
        SourceCase{"e5", "\nRETURNI X\n", at({"2: error: RETURNI must specify 'ENABLE' or 'DISABLE' of interrupt."})},
        SourceCase{"e6", "\nENABLE X\n", at({"2: error: ENABLE must be followed by the word 'INTERRUPT'."})},
        SourceCase{"e7", "\nSL0 sG\n", at({"2: error: register definition must be in the hex range 0 to F."})},
        SourceCase{"e8", "\nSL0 x\n", at({"2: error: SL0 must be followed by a register definition 'sX'."})},
        SourceCase{"e9_register", "\nADD s0\n",
                   at({"2: error: ADD must be followed by a register definition 'sX'. This must be followed "
                       "imediately by a comma and then a definition of 'sY' or a constant."})},
        SourceCase{"e9_port", "\nINPUT x\n",
                   at({"2: error: INPUT must be followed by a register definition 'sX'. This must be followed "
                       "imediately by a comma and then a definition of '(sY)' or a port constant."})},
        SourceCase{"e10", "\nCONSTANT x\n",
                   at({"2: error: CONSTANT directive must specify a label and constant value. Format 'CONSTANT "
                       "<label>,k' where k is a 2 character hex value."})},
        SourceCase{"e11", "\nADDRESS GG\n", at({"2: error: Address must be specified in hex (range 00 to FF)."})},
        SourceCase{"e12", "\nADDRESS 1\n",
                   at({"2: error: ADDRESS must be followed by two digit hex address value.",
                       "2: note: constants, ports and addresses are exactly two hex digits; did you mean '01'?"})},
        SourceCase{"e13", "\nPRELOAD x\n",
                   at({"2: error: PRELOAD must be followed by a register definition 'sX'. This must be followed "
                       "imediately by a comma and then a definition of constant value."})},
        // The 600th line that is not empty reaches the limit; the empty one before counts as a line.
        // (Comment rows: instructions beyond FF would add errors of pass 2.)
        SourceCase{"too_many_lines", "\n" + repeated("; a comment", 600),
                   at({"601: error: NVX file contains too many lines; the assembler stops at the 600th line that "
                       "is not empty"})}),
    [](const auto& info) { return std::string(info.param.name); });

// The addresses decide two of these cases. In a1 the LOAD takes 10 and the comment row 11, so
// ADDRESS 05 would go backwards. In a2 the first LOAD takes FF, the last address, so the second
// one has none left; the empty line between them takes no address but counts in the line number 4.
// In l1 the space makes the label invalid.
INSTANTIATE_TEST_SUITE_P(
    PassTwoBlocks, SourceDiagnostics,
    testing::Values(SourceCase{"l1", "LOAD s0, 05\nmy label: LOAD s0, 06\n",
                               at({"2: error: Label: my label " + kLabelCharacters})},
                    // The comment row took address 11, the last one given before ADDRESS 05.
                    SourceCase{"a1", "ADDRESS 10\nLOAD s0, 05\n; back\nADDRESS 05\n",
                               at({"4: error: Use of ADDRESS 05 directive has caused a backwards skip in the memory "
                                   "map. Specified address must be higher in memory than 11"})},
                    SourceCase{"a2", "ADDRESS FF\nLOAD s0, 01\n\nLOAD s0, 02\n",
                               at({"4: error: Address exceeds FF hex. Make a shorter program or use ADDRESS "
                                   "directives to reorganise."})}),
    [](const auto& info) { return std::string(info.param.name); });

std::string manyConstants(int count) {
  std::string source;
  for (int i = 0; i < count; ++i) source += "CONSTANT k" + std::to_string(i) + ", 05\n";
  return source;
}

// Follows the operand's text in the first of the two messages about an operand that is no valid
// label.
const std::string kOperandCharacters =
    "It contains illegal characters. Valid caharcters are 'a' to 'z', 'A' to 'Z', '0' to '9', and underscore. Labels "
    "are case sensitive and must not contain spaces. Alternatively check that operand is supposed to be a label!";
// Follows the quoted name. An operand with illegal characters gets this message too, after the one
// above, because such a name cannot have been declared either.
const std::string kNotDeclared =
    "used in Operand has not been declared. Check label characters (labels are case sensitive). CONSTANT directives "
    "must occur before label is used.";
// Ends the message of k1, where s1 has the form of a register and so is neither an address nor a
// label.
const std::string kAddressOrLabel =
    "Address must be specified as a 2 digit hexadecimal value or as a label used within the program definition.";

INSTANTIATE_TEST_SUITE_P(
    PassThreeBlocks, SourceDiagnostics,
    testing::Values(
        SourceCase{"c1", "\nCONSTANT my-x, 05\n", at({"2: error: CONSTANT directive label: my-x " + kLabelCharacters})},
        SourceCase{"c2", "CONSTANT x, 05\nCONSTANT x, 06\n",
                   at({"2: error: CONSTANT directive label: x has been used previously in a CONSTANT directive. "
                       "Each CONSTANT directive must be unique."})},
        SourceCase{"c3", "x: LOAD s0, 05\nCONSTANT x, 06\n",
                   at({"2: error: CONSTANT directive label: x has been used previously as a program line label."})},
        SourceCase{"c4", manyConstants(100), at({"100: error: Too many CONSTANT directives Limit is 99."})},
        SourceCase{"c5", "\nCONSTANT x, GG\n",
                   at({"2: error: CONSTANT directive value must be specified in hex (range 00 to FF)."})},
        SourceCase{"c6", "\nCONSTANT x, 123\n",
                   at({"2: error: CONSTANT directive value 123 is not a 2 digit hex number.",
                       "2: note: constants, ports and addresses are exactly two hex digits, 00 to FF"})},
        SourceCase{"c7", "\nCONSTANT ,05\n",
                   at({"2: error: CONSTANT directive label not specified Format: CONSTANT <label>,<value>"})},
        // A malformed port register is then taken for a label, which is no label either.
        SourceCase{"p1", "\nINPUT s0, (x1)\n",
                   at({"2: error: INPUT port incorectly defined. Indirect register access must specify a resiter "
                       "'sY'.",
                       "2: error: Operand is not a valid label: (x1) " + kOperandCharacters,
                       "2: error: Label '(x1)' " + kNotDeclared})},
        SourceCase{"p2", "\nOUTPUT s0, (sG)\n",
                   at({"2: error: OUTPUT port incorectly defined. Indirect register specified must be in hex range 0 "
                       "to F.",
                       "2: error: Operand is not a valid label: (sG) " + kOperandCharacters,
                       "2: error: Label '(sG)' " + kNotDeclared})},
        // One row, two blocks: a line for each.
        SourceCase{"o1_and_o2", "\nJUMP a-b\n",
                   at({"2: error: Operand is not a valid label: a-b " + kOperandCharacters,
                       "2: error: Label 'a-b' " + kNotDeclared})},
        SourceCase{"o3", "JUMP far\nADDRESS FF\nLOAD s0, 01\nfar:\n",
                   at({"1: error: Label 'far' used in Operand has no program address. Labels after address FF "
                       "cannot be used as operands."})},
        SourceCase{"k1", "\nJUMP s1\n",
                   at({"2: error: JUMP instruction does not correctly specify an address. " + kAddressOrLabel})},
        SourceCase{"k2", "\nLOAD s0,\n",
                   at({"2: error: LOAD instruction does not correctly specify second operand. Second operand must "
                       "either be a register defined as 'sY' or a constant value. The constant may be defined as a 2 "
                       "digit hexadecimal value or as a label used within the program definition."})},
        SourceCase{"k3", "\nINPUT s0, s1\n",
                   at({"2: error: INPUT instruction does not correctly specify a port. Port must either be an "
                       "indirect register defined as '(sY)' or a port address. The port address may be defined as a "
                       "2 digit hexadecimal value or as a label used within the program definition."})}),
    [](const auto& info) { return std::string(info.param.name); });

// Ends the warning for a name that an operand would read as something else. In an operand, ab is
// the number AB and S3 is register s3, so neither leads to the label or constant of that name.
const std::string kUnreachable = " in an operand, so no operand can refer to it";

INSTANTIATE_TEST_SUITE_P(
    Warnings, SourceDiagnostics,
    testing::Values(
        SourceCase{"label_on_two_rows", "a: LOAD s0, 05\na: LOAD s0, 06\n",
                   at({"2: warning: label 'a' is also on line 1; operands refer to this last one"})},
        SourceCase{"label_on_three_rows", "loop: LOAD s0, 05\n\nloop: ADD s0, 01\r\nloop: JUMP loop\n",
                   at({"4: warning: label 'loop' is also on lines 1 and 3; operands refer to this last one"})},
        SourceCase{"label_only_rows_count", "x:\nx:\nx: LOAD s0, 01\nx: JUMP x\n",
                   at({"4: warning: label 'x' is also on lines 1, 2 and 3; operands refer to this last one"})},
        SourceCase{"label_of_hex_digits", "ab: LOAD s0, 05\nJUMP ab\n",
                   at({"1: warning: label 'ab' is read as the number AB" + kUnreachable})},
        SourceCase{"constant_of_hex_digits", "CONSTANT FF, 05\nLOAD s0, FF\n",
                   at({"1: warning: CONSTANT name 'FF' is read as the number FF" + kUnreachable})},
        SourceCase{"label_of_a_register", "S3: LOAD s0, 05\n",
                   at({"1: warning: label 'S3' is read as register s3" + kUnreachable})},
        SourceCase{"constant_of_a_register", "CONSTANT  s0 , 05\n",
                   at({"1: warning: CONSTANT name 's0' is read as register s0" + kUnreachable})},
        SourceCase{"names_an_operand_can_reach", "s: LOAD s0, 05\nsG: LOAD s0, 05\nag: LOAD s0, 05\nab1: JUMP ab1\n",
                   ""},
        SourceCase{"warnings_then_the_error", "ab: LOAD s0, 05\nab: LOAD s0, 06\nJUMP nowhere\n",
                   at({"1: warning: label 'ab' is read as the number AB" + kUnreachable,
                       "2: warning: label 'ab' is also on line 1; operands refer to this last one",
                       "2: warning: label 'ab' is read as the number AB" + kUnreachable,
                       "3: error: Label 'nowhere' " + kNotDeclared})}),
    [](const auto& info) { return std::string(info.param.name); });

// Warnings change nothing else: the run completes, as it does without the doubtful name.
TEST(SourceWarnings, LeaveTheRunAndItsFilesAsTheyWere) {
  // The two sources differ only in the last label: ab reads as a hex number and xy does not, and
  // no operand uses either. The repeated label a is in both, so the second run is not free of
  // warnings.
  const InMemory warned = runProgramInMemory("a: LOAD s0, 05\na: JUMP a\nab: LOAD s1, 07\n");
  const InMemory plain = runProgramInMemory("a: LOAD s0, 05\na: JUMP a\nxy: LOAD s1, 07\n");
  EXPECT_EQ(warned.status, 0);
  // Without a warning in this run the comparison below would show nothing.
  EXPECT_NE(warned.platform.diagnostics, "");
  EXPECT_EQ(warned.platform.files.at("prog.coe"), plain.platform.files.at("prog.coe"));
  // The closing lines of a completed run must still be the last ones printed.
  EXPECT_TRUE(warned.platform.console.ends_with(lines({"", "NUVRASM complete.", ""})));
}

// The argument is given without its suffix, and the diagnostic must show the name with .nvx added
// and the capital letter kept.
TEST(SourceDiagnostic, NamesTheSourceAsItWasOpened) {
  InMemory run;
  run.platform.files["Prog.nvx"] = "BOGUS\n";
  // Called directly because this test needs a source name of its own.
  run.status = nuvrasm::runAssembler({"Prog"}, *run.assembly, run.platform);
  EXPECT_EQ(run.platform.diagnostics, "Prog.nvx:1: " + kUnknown + "\n");
}

// --- Failure lines --------------------------------------------------------------------------

struct FailureCase {
  // The name also steers the test, which leaves out a file for "missing_source" and
  // "missing_template". If one of these were renamed, an empty file would be planted and the
  // message would become "the file is empty".
  const char* name;
  std::string source;  // prog.nvx; absent when the name is "missing_source"
  // The content of nuvrasm.dat. It is empty in the cases that fail on the source, which is read
  // before the template.
  std::string templateText;
  std::string expected;
};
// GoogleTest prints a parameter through this operator; without it, a failed case would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

class FailureLine : public testing::TestWithParam<FailureCase> {};

// A fatal error leaves runAssembler as an exception and is turned into its line by reportFailure,
// so both steps are under test. If nothing were thrown, the diagnostics would stay without that
// line and the comparison would fail.
TEST_P(FailureLine, NamesTheFileAndWhatWentWrong) {
  const FailureCase& c = GetParam();
  InMemory run;
  // A file that is absent and one that is planted with no text are different cases with different
  // messages, so the source is left out rather than set to an empty text.
  if (std::string_view(c.name) != "missing_source") run.platform.files["prog.nvx"] = c.source;
  if (std::string_view(c.name) != "missing_template") run.platform.files["nuvrasm.dat"] = c.templateText;
  try {
    run.status = nuvrasm::runAssembler({"prog"}, *run.assembly, run.platform);
  } catch (const nuvrasm::FatalError& failure) {
    // The report goes to the platform of the failed run, whose diagnostics are compared below.
    nuvrasm::reportFailure(failure, *run.assembly, run.platform);
  }
  EXPECT_EQ(run.platform.diagnostics, c.expected);
}

// A valid program, so that the run gets past the source and fails on the template.
const std::string kProgram = "LOAD s0, 05\n";

INSTANTIATE_TEST_SUITE_P(
    Assembler, FailureLine,
    testing::Values(FailureCase{"missing_source", "", "", "nuvrasm: prog.nvx: No such file or directory\n"},
                    FailureCase{"empty_source", "", "", "nuvrasm: prog.nvx: the file is empty\n"},
                    FailureCase{"source_line_over_the_bound", "LOAD s0, 05\r\n\r\n" + std::string(1048577, 'x') + "\n",
                                "", "nuvrasm: prog.nvx: line 3 is longer than 1048576 bytes\n"},
                    FailureCase{"missing_template", kProgram, "", "nuvrasm: nuvrasm.dat: No such file or directory\n"},
                    FailureCase{"empty_template", kProgram, "", "nuvrasm: nuvrasm.dat: the file is empty\n"},
                    FailureCase{"template_without_last_line_end", kProgram, "(edif PROGROM\n  (cell\r\n  )",
                                "nuvrasm: nuvrasm.dat: line 3 has no line end\n"},
                    FailureCase{"template_line_over_the_bound", kProgram, "(edif\n" + std::string(1048577, ' ') + "\n",
                                "nuvrasm: nuvrasm.dat: line 2 is longer than 1048576 bytes\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvrasm_test
