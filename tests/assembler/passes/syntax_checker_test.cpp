#include "assembler/passes/syntax_checker.h"

#include <gtest/gtest.h>

#include "tests/assembler/assembler_test_support.h"
#include "tests/assembler/row_text.h"

namespace nuvrasm {
namespace {

using nuvrasm_test::lines;
using nuvrasm_test::repeated;
using nuvrasm_test::runPass;

struct AcceptedCase {
  std::string line;
  std::string keyword, operand1, operand2;
};

std::ostream& operator<<(std::ostream& out, const AcceptedCase& c) {
  return out << testing::PrintToString(std::string(c.line));
}

class AcceptedForms : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedForms, FillKeywordAndOperands) {
  const AcceptedCase& c = GetParam();
  const auto run = runPass(1, c.line + "\n");
  EXPECT_FALSE(run.sourceError);
  EXPECT_EQ(run.console, c.line + "\n");
  const SourceLine& row = run.assembly->lines.row(1);
  EXPECT_EQ(row.keyword, nuvrasm_test::keywordNamed(c.keyword));
  EXPECT_EQ(row.operand1, c.operand1);
  EXPECT_EQ(row.operand2, c.operand2);
}

INSTANTIATE_TEST_SUITE_P(
    SyntaxChecker, AcceptedForms,
    testing::Values(
        AcceptedCase{"load S1, 0a", "LOAD", "s1", " 0a"}, AcceptedCase{"LOADs0,05", "LOAD", "s0", "05"},
        AcceptedCase{"LOAD\tsf,\tCount\t", "LOAD", "sF", "\tCount"}, AcceptedCase{"ADDCY sA, 01", "ADDCY", "sA", " 01"},
        AcceptedCase{"ADD sa, s1", "ADD", "sA", " s1"}, AcceptedCase{"SUBCY s2,s3", "SUBCY", "s2", "s3"},
        AcceptedCase{"SUB s2, a, b", "SUB", "s2", " a, b"}, AcceptedCase{"xor s9, FF", "XOR", "s9", " FF"},
        AcceptedCase{"JUMP NZ, loop", "JUMP", "NZ", " loop"}, AcceptedCase{"JUMP loop", "JUMP", "", "loop"},
        AcceptedCase{"call Far Away", "CALL", "", "Far Away"}, AcceptedCase{"CALL c,sub", "CALL", "C", "sub"},
        AcceptedCase{"JUMP Z,", "JUMP", "Z", ""}, AcceptedCase{"RETURN", "RETURN", "", ""},
        AcceptedCase{"RETURN   ", "RETURN", "", ""}, AcceptedCase{"RETURN c", "RETURN", "C", ""},
        AcceptedCase{"RETURN C, anything", "RETURN", "C", ""}, AcceptedCase{"return nz", "RETURN", "NZ", ""},
        AcceptedCase{"RETURNI enable", "RETURNI", "ENABLE", ""},
        AcceptedCase{"RETURNI DISABLE, now", "RETURNI", "DISABLE", ""},
        AcceptedCase{"ENABLE interrupt", "ENABLE", "INTERRUPT", ""},
        AcceptedCase{"DISABLE INTERRUPT", "DISABLE", "INTERRUPT", ""}, AcceptedCase{"SR0 s1", "SR0", "s1", ""},
        AcceptedCase{"rl Sb", "RL", "sB", ""}, AcceptedCase{"SLA\ts0", "SLA", "s0", ""},
        AcceptedCase{"INPUT s2, (s3)", "INPUT", "s2", " (s3)"},
        AcceptedCase{"OUTPUT s0, port", "OUTPUT", "s0", " port"}, AcceptedCase{"ADDRESS 3f", "ADDRESS", "3F", ""},
        AcceptedCase{"CONSTANT max, 7F", "CONSTANT", "max", " 7F"},
        AcceptedCase{"CONSTANT  Max Value ,x", "CONSTANT", "Max Value ", "x"},
        AcceptedCase{"PRELOAD s3, 10", "PRELOAD", "s3", " 10"}));

struct BlockCase {
  std::string line;
  std::string block;  // the console after the echo line
};

std::ostream& operator<<(std::ostream& out, const BlockCase& c) {
  return out << testing::PrintToString(std::string(c.line));
}

class ErrorBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(ErrorBlocks, FollowTheEchoAndEndThePass) {
  const BlockCase& c = GetParam();
  const auto run = runPass(1, c.line + "\nRETURN\n");
  EXPECT_TRUE(run.sourceError);
  EXPECT_EQ(run.console, c.line + "\n" + c.block);
  // The console ends with the block; the rest of the source is read for the diagnostics.
  EXPECT_EQ(run.assembly->lines.rows(), 2u);
}

const std::string kE1 =
    lines({"", "ERROR - Could not determine instruction type for above line.", "Please correct and try again."});
const std::string kE2 =
    lines({"", "ERROR - Operands missing for instruction in above line.", "Please correct and try again."});
const std::string kE3 =
    lines({"", "ERROR - Invalid flag test condition for RETURN instruction.", "Please correct and try again."});
const std::string kE7 =
    lines({"", "ERROR - register definition must be in the hex range 0 to F.", "Please correct and try again."});

std::string e4(const std::string& keyword) {
  return lines({"", "ERROR - Invalid condition for " + keyword + " instruction.",
                "        Note that comma must imediately follow condition.", "Please correct and try again."});
}
std::string e8(const std::string& keyword) {
  return lines(
      {"", "ERROR - " + keyword + " must be followed by a register definition 'sX'.", "Please correct and try again."});
}
std::string e9(const std::string& keyword) {
  return lines({"", "ERROR - " + keyword + " must be followed by a register definition 'sX'.",
                "        This must be followed imediately by a comma and then a",
                "        definition of 'sY' or a constant.", "Please correct and try again."});
}
std::string e9Port(const std::string& keyword) {
  return lines({"", "ERROR - " + keyword + " must be followed by a register definition 'sX'.",
                "        This must be followed imediately by a comma and then a",
                "        definition of '(sY)' or a port constant.", "Please correct and try again."});
}

INSTANTIATE_TEST_SUITE_P(
    SyntaxChecker, ErrorBlocks,
    testing::Values(
        BlockCase{"NOP", kE1}, BlockCase{"start: 12", kE1}, BlockCase{"LOAD", kE2}, BlockCase{"RETURNI", kE2},
        BlockCase{"ENABLE \t ", kE2}, BlockCase{"CONSTANT", kE2}, BlockCase{"RETURN P", kE3},
        BlockCase{"RETURN C , x", kE3}, BlockCase{"JUMP NZ , loop", e4("JUMP")}, BlockCase{"call X, sub", e4("CALL")},
        BlockCase{"RETURNI maybe", lines({"", "ERROR - RETURNI must specify 'ENABLE' or 'DISABLE' of interrupt.",
                                          "Please correct and try again."})},
        BlockCase{"DISABLE INT", lines({"", "ERROR - DISABLE must be followed by the word 'INTERRUPT'.",
                                        "Please correct and try again."})},
        BlockCase{"enable interrupts", lines({"", "ERROR - ENABLE must be followed by the word 'INTERRUPT'.",
                                              "Please correct and try again."})},
        BlockCase{"SR0 sG", kE7}, BlockCase{"LOAD sG, 05", kE7}, BlockCase{"INPUT sx, 01", kE7},
        BlockCase{"PRELOAD sZ, 1", kE7}, BlockCase{"SR0 s1, 2", e8("SR0")}, BlockCase{"SR0 s10", e8("SR0")},
        BlockCase{"RR 1s", e8("RR")}, BlockCase{"LOAD s0 , 05", e9("LOAD")}, BlockCase{"ORG 10", e9("OR")},
        BlockCase{"ADD s0", e9("ADD")}, BlockCase{"AND 0, s1", e9("AND")},
        BlockCase{"OUTPUT s0 (s1)", e9Port("OUTPUT")}, BlockCase{"INPUT (s1), s0", e9Port("INPUT")},
        BlockCase{"CONSTANT max", lines({"", "ERROR - CONSTANT directive must specify a label and constant value.",
                                         "        Format 'CONSTANT <label>,k' where k is a 2 character hex value.",
                                         "Please correct and try again."})},
        BlockCase{"ADDRESS 0G", lines({"", "ERROR - Address must be specified in hex (range 00 to FF).",
                                       "Please correct and try again."})},
        BlockCase{"ADDRESS 100", lines({"", "ERROR - ADDRESS must be followed by two digit hex address value.",
                                        "Please correct and try again."})},
        BlockCase{"ADDRESS 10, 20", lines({"", "ERROR - ADDRESS must be followed by two digit hex address value.",
                                           "Please correct and try again."})},
        BlockCase{"PRELOAD 3, 10", lines({"", "ERROR - PRELOAD must be followed by a register definition 'sX'.",
                                          "        This must be followed imediately by a comma and then a",
                                          "        definition of constant value.", "Please correct and try again."})}));

const std::string kTooManyLines = lines({
    "",
    "EXECUTE FAILURE - NVX file contains too many lines.",
    "                  This problem is likely to occur if your NVX file",
    "                  contains more than 600  lines. Remember NUVRA",
    "                  currently supports programs upto 256 instructions.",
    "",
    "                  If this does not explain the cause of failure,",
    "                  please send your NVX file to:-",
    "",
    "                        Tobrin",
    "                        Zentrik Ltd",
    "",
    "                        email: nuvra-support@example.org",
    "",
});

TEST(RowLimit, FiveHundredNinetyNineRowsPass) {
  const auto run = runPass(1, repeated("LOAD s0, 01", 599) + "\n\n");
  EXPECT_FALSE(run.sourceError);
  EXPECT_EQ(run.console, repeated("LOAD s0, 01", 599));
}

TEST(RowLimit, TheSixHundredthRowEndsPassOne) {
  // Empty lines do not count; the 600th row is the last line of the file here.
  std::string source = "\n";
  source += repeated("; row", 300);
  source += "\n\n";
  source += repeated("RETURN", 300);
  const auto run = runPass(1, source);
  EXPECT_TRUE(run.sourceError);
  EXPECT_EQ(run.console, repeated("; row", 300) + repeated("RETURN", 300) + kTooManyLines);
}

TEST(RowLimit, AFaultySixHundredthRowPrintsItsOwnBlockFirst) {
  const auto run = runPass(1, repeated("RETURN", 599) + "NOP\nRETURN\n");
  EXPECT_TRUE(run.sourceError);
  EXPECT_EQ(run.console, repeated("RETURN", 599) + "NOP\n" + kE1 + kTooManyLines);
}

TEST(Keywords, MnemonicsAreTheTwentySixInstructions) {
  for (const char* mnemonic : {"JUMP", "CALL",  "RETURNI", "RETURN", "LOAD",  "AND",    "OR",     "XOR",    "ADDCY",
                               "ADD",  "SUBCY", "SUB",     "SL0",    "SL1",   "SLX",    "SLA",    "RL",     "SR0",
                               "SR1",  "SRX",   "SRA",     "RR",     "INPUT", "OUTPUT", "ENABLE", "DISABLE"}) {
    EXPECT_TRUE(isMnemonic(nuvrasm_test::keywordNamed(mnemonic))) << mnemonic;
  }
  for (const char* other : {"", "ADDRESS", "CONSTANT", "PRELOAD", "load", "NOP"}) {
    EXPECT_FALSE(isMnemonic(nuvrasm_test::keywordNamed(other))) << other;
  }
}

}  // namespace
}  // namespace nuvrasm
