// One run names every faulty row on standard error, in line order, as a compiler does: the rows
// after the console's error are checked for the diagnostics alone, a faulty row keeps its label
// and its place in the address map, nothing found after the console's error is a failure, and
// at most 50 errors are shown. Notes after an error say what was likely meant, where that is
// sure. Expected lines are the blocks' messages joined into one line, without "ERROR - ".

#include <string>

#include <gtest/gtest.h>

#include "common/text/line_bound.h"
#include "tests/assembler/assembler_test_support.h"

namespace nuvrasm_test {
namespace {

const std::string kUnknown = "error: Could not determine instruction type for above line.";
const std::string kNotDeclared =
    "used in Operand has not been declared. Check label characters (labels are case sensitive). CONSTANT directives "
    "must occur before label is used.";
const std::string kNotALabel =
    "It contains illegal characters. Valid caharcters are 'a' to 'z', 'A' to 'Z', '0' to '9', and underscore. Labels "
    "are case sensitive and must not contain spaces. Alternatively check that operand is supposed to be a label!";
const std::string kLabelCharacters =
    "contains illegal characters. Valid caharcters are 'a' to 'z', 'A' to 'Z', '0' to '9', and underscore. Labels "
    "are case sensitive and must not contain spaces.";
const std::string kBeyondFF =
    "error: Address exceeds FF hex. Make a shorter program or use ADDRESS directives to reorganise.";
const std::string kTooManyConstants = "error: Too many CONSTANT directives Limit is 99.";
const std::string kTwoDigits = "note: constants, ports and addresses are exactly two hex digits";
const std::string kRegisters = "note: registers are s0 to sF";

std::string undeclared(std::string_view name) { return "error: Label '" + std::string(name) + "' " + kNotDeclared; }

class EveryError : public testing::TestWithParam<SourceCase> {};

TEST_P(EveryError, IsOnStandardErrorInLineOrder) {
  const SourceCase& c = GetParam();
  const InMemory run = runProgramInMemory(c.source);
  EXPECT_EQ(run.platform.diagnostics, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    SeveralErrors, EveryError,
    testing::Values(
        // The console stops at the pass 1 error on line 4; the pass 3 error on line 2 and the pass 2
        // error on line 3 come before it.
        SourceCase{
            "from_three_passes", "LOAD s0, 05\nJUMP nowhere\nmy label: ADD s0, 01\nNOP\n",
            at({"2: " + undeclared("nowhere"), "3: error: Label: my label " + kLabelCharacters, "4: " + kUnknown})},
        SourceCase{"one_row_two_blocks", "CONSTANT my-x, 1FF\n",
                   at({"1: error: CONSTANT directive label: my-x " + kLabelCharacters,
                       "1: error: CONSTANT directive value 1FF is not a 2 digit hex number.",
                       "1: " + kTwoDigits + ", 00 to FF"})},
        // Warnings stand in line order among the errors, also after an error of pass 1.
        SourceCase{"warnings_among_errors", "ab: LOAD s0, 05\nNOP\nloop: RETURN\nBOGUS\nloop: RETURN\n",
                   at({"1: warning: label 'ab' is read as the number AB in an operand, so no operand can refer to it",
                       "2: " + kUnknown, "4: " + kUnknown,
                       "5: warning: label 'loop' is also on line 3; operands refer to this last one"})},
        // Every CONSTANT from the 100th on is one too many; none overflows the table.
        SourceCase{"constants_beyond_the_limit",
                   [] {
                     std::string source;
                     for (int i = 0; i < 101; ++i) source += "CONSTANT k" + std::to_string(i) + ", 05\n";
                     return source + "LOAD s0, k99\nLOAD s0, k100\n";
                   }(),
                   at({"100: " + kTooManyConstants, "101: " + kTooManyConstants})}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Recovery, EveryError,
    testing::Values(
        // A faulty row keeps its label: jumping to it is no error.
        SourceCase{"label_of_a_faulty_row", "loop: LAOD s0, 05\nJUMP loop\nJUMP other\n",
                   at({"1: " + kUnknown, "1: note: did you mean 'LOAD'?", "3: " + undeclared("other")})},
        // So is using a constant whose row has an error.
        SourceCase{"constant_of_a_faulty_row", "CONSTANT max, 123\nLOAD s0, max\nCONSTANT lim\nLOAD s0, lim\n",
                   at({"1: error: CONSTANT directive value 123 is not a 2 digit hex number.",
                       "1: " + kTwoDigits + ", 00 to FF",
                       "3: error: CONSTANT directive must specify a label and constant value. Format 'CONSTANT "
                       "<label>,k' where k is a 2 character hex value.",
                       "4: " + undeclared("lim")})},
        // A faulty row's operands are not checked further.
        SourceCase{"no_operand_checks_after_a_fault", "LOAD sG, nowhere\n",
                   at({"1: error: register definition must be in the hex range 0 to F."})},
        // An unrecognised keyword takes an instruction's address: the row after the 255 words and it
        // lies beyond FF.
        SourceCase{"unknown_keyword_takes_an_address", repeated("LOAD s0, 01", 255) + "BOGUS\nRETURN\n",
                   at({"256: " + kUnknown, "257: " + kBeyondFF})},
        // A faulty directive takes none.
        SourceCase{"faulty_directive_takes_no_address", repeated("LOAD s0, 01", 255) + "CONSTANT x\nRETURN\n",
                   at({"256: error: CONSTANT directive must specify a label and constant value. Format 'CONSTANT "
                       "<label>,k' where k is a 2 character hex value."})},
        // A faulty ADDRESS leaves the counter at 80, so ADDRESS 81 after one word is in order.
        SourceCase{"faulty_address_leaves_the_counter", "ADDRESS 80\nADDRESS 8G\nLOAD s0, 01\nADDRESS 81\nRETURN\n",
                   at({"2: error: Address must be specified in hex (range 00 to FF)."})}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing found after the console's error is a failure of the run: the collecting stops
// quietly at a line over the bound and at the row limit.
INSTANTIATE_TEST_SUITE_P(
    QuietEnd, EveryError,
    testing::Values(SourceCase{"line_over_the_bound", "BOGUS\n" + std::string(nuvra::kLineBound + 1, ';') + "\nNOP\n",
                               at({"1: " + kUnknown})},
                    SourceCase{"row_limit", "BOGUS\n" + repeated("; a comment", 700), at({"1: " + kUnknown})}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Hints, EveryError,
    testing::Values(
        SourceCase{"decimal_digit", "AND s0, 1\n",
                   at({"1: " + undeclared("1"), "1: " + kTwoDigits + "; did you mean '01'?"})},
        SourceCase{"c_hex", "AND s0, 0x55\n",
                   at({"1: " + undeclared("0x55"), "1: " + kTwoDigits + "; did you mean '55'?"})},
        SourceCase{"decimal_number", "OUTPUT s0, 255\n",
                   at({"1: " + undeclared("255"), "1: " + kTwoDigits + ", 00 to FF"})},
        SourceCase{"three_hex_digits", "JUMP 1FF\n",
                   at({"1: " + undeclared("1FF"), "1: " + kTwoDigits + ", 00 to FF"})},
        SourceCase{"dollar_hex", "LOAD s0, $55\n",
                   at({"1: error: Operand is not a valid label: $55 " + kNotALabel, "1: " + undeclared("$55"),
                       "1: " + kTwoDigits + "; did you mean '55'?"})},
        SourceCase{"h_suffix", "LOAD s0, 55h\n",
                   at({"1: " + undeclared("55h"), "1: " + kTwoDigits + "; did you mean '55'?"})},
        SourceCase{"address_directive", "ADDRESS 0x10\n",
                   at({"1: error: ADDRESS must be followed by two digit hex address value.",
                       "1: " + kTwoDigits + "; did you mean '10'?"})},
        SourceCase{"constant_value", "CONSTANT max, 7\n",
                   at({"1: error: CONSTANT directive value 7 is not a 2 digit hex number.",
                       "1: " + kTwoDigits + "; did you mean '07'?"})},
        SourceCase{"transposed_mnemonic", "LAOD s0, 05\n", at({"1: " + kUnknown, "1: note: did you mean 'LOAD'?"})},
        SourceCase{"misspelt_directive", "CONSTNAT max, 05\n",
                   at({"1: " + kUnknown, "1: note: did you mean 'CONSTANT'?"})},
        SourceCase{"two_letters_away", "ENABEL INTERUPT\n", at({"1: " + kUnknown, "1: note: did you mean 'ENABLE'?"})},
        SourceCase{"r_register_first", "LOAD r0, 05\n",
                   at({"1: error: LOAD must be followed by a register definition 'sX'. This must be followed "
                       "imediately by a comma and then a definition of 'sY' or a constant.",
                       "1: " + kRegisters + "; did you mean 's0'?"})},
        SourceCase{"r_register_second", "LOAD s1, R5\n",
                   at({"1: " + undeclared("R5"), "1: " + kRegisters + "; did you mean 's5'?"})},
        SourceCase{"register_number_too_high", "SR0 s10\n",
                   at({"1: error: SR0 must be followed by a register definition 'sX'.", "1: " + kRegisters})},
        SourceCase{"register_letter_beyond_f", "LOAD s0, sG\n", at({"1: " + undeclared("sG"), "1: " + kRegisters})},
        SourceCase{"label_in_another_case", "loop: LOAD s0, 05\nJUMP Loop\n",
                   at({"2: " + undeclared("Loop"),
                       "2: note: labels and constant names are case sensitive; did you mean 'loop'?"})},
        SourceCase{"constant_in_another_case", "CONSTANT limit, 3C\nSUB s0, LIMIT\n",
                   at({"2: " + undeclared("LIMIT"),
                       "2: note: labels and constant names are case sensitive; did you mean 'limit'?"})},
        // No hint where none is sure.
        SourceCase{"no_keyword_near", "NOP\n", at({"1: " + kUnknown})},
        SourceCase{"several_keywords_as_near", "SL2 s0\n", at({"1: " + kUnknown})},
        SourceCase{"word_as_long_as_a_line", "LAOD s0, 05\n" + std::string(nuvra::kLineBound, 'L') + "\nLAOD s1, 05\n",
                   at({"1: " + kUnknown, "1: note: did you mean 'LOAD'?", "2: " + kUnknown, "3: " + kUnknown,
                       "3: note: did you mean 'LOAD'?"})},
        SourceCase{"label_typo", "loop: RETURN\nJUMP lop\n", at({"2: " + undeclared("lop")})},
        SourceCase{"name_of_hex_letters", "LOAD s0, abc\n", at({"1: " + undeclared("abc")})},
        SourceCase{"two_spellings_declared", "Loop: RETURN\nLOOP: RETURN\nJUMP loop\n",
                   at({"3: " + undeclared("loop")})}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    InterruptVector, EveryError,
    testing::Values(SourceCase{"enabled_without_a_word_at_ff", "ENABLE INTERRUPT\nmain: JUMP main\nENABLE INTERRUPT\n",
                               at({"1: warning: ENABLE INTERRUPT with no instruction at address FF, where an "
                                   "interrupt starts: it would run the word 0000 there"})},
                    SourceCase{"a_word_at_ff", "ENABLE INTERRUPT\nmain: JUMP main\nADDRESS FF\nRETURNI ENABLE\n", ""},
                    SourceCase{"never_enabled", "DISABLE INTERRUPT\nRETURN\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EveryErrorBound, FiftyErrorsAreShownThenOneLineSaysSo) {
  const InMemory run = runProgramInMemory(repeated("BOGUS", 60) + "ab: RETURN\n");
  std::string expected;
  for (int line = 1; line <= 50; ++line) expected += at({std::to_string(line) + ": " + kUnknown});
  expected += "prog.nvx: too many errors; the first 50 are shown\n";
  EXPECT_EQ(run.platform.diagnostics, expected);
  EXPECT_EQ(run.status, nuvra::exit_status::kFailure);
}

// The run fails by the too-many-lines block of pass 1 at the 600th line; pass 2 then finds every
// instruction from the 257th on beyond FF, all of them on earlier lines. The console's error keeps
// its place among the first 49 others.
TEST(EveryErrorBound, TheConsolesErrorIsAlwaysAmongThem) {
  const InMemory run = runProgramInMemory(repeated("RETURN", 600));
  const std::string beyondFF =
      "error: Address exceeds FF hex. Make a shorter program or use ADDRESS directives to reorganise.";
  std::string expected;
  for (int line = 257; line < 257 + 49; ++line) expected += at({std::to_string(line) + ": " + beyondFF});
  expected +=
      at({"600: error: NVX file contains too many lines; the assembler stops at the 600th line that is not "
          "empty"});
  expected += "prog.nvx: too many errors; the first 50 are shown\n";
  EXPECT_EQ(run.platform.diagnostics, expected);
  EXPECT_EQ(run.status, nuvra::exit_status::kFailure);
}

TEST(EveryErrorBound, FiftyErrorsAreAllShown) {
  const InMemory run = runProgramInMemory(repeated("BOGUS", 50));
  std::string expected;
  for (int line = 1; line <= 50; ++line) expected += at({std::to_string(line) + ": " + kUnknown});
  EXPECT_EQ(run.platform.diagnostics, expected);
}

// The rows after the console's error are checked without a trace on the console: it is the
// console of the source cut after that row.
TEST(EveryErrorConsole, IsThatOfTheSourceCutAfterItsFirstFaultyRow) {
  const std::string upToTheFirstFault = "LOAD s0, 05\nJUMP nowhere\nNOP\n";
  const InMemory whole = runProgramInMemory(upToTheFirstFault + "my label: ADD s0, 01\nLOAD s0, 1\nBOGUS\n");
  const InMemory cut = runProgramInMemory(upToTheFirstFault);
  EXPECT_EQ(whole.platform.console, cut.platform.console);
  EXPECT_EQ(whole.status, nuvra::exit_status::kFailure);
}

}  // namespace
}  // namespace nuvrasm_test
