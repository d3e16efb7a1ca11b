#include "assembler/passes/instruction_encoder.h"

#include <gtest/gtest.h>

#include "tests/assembler/back_end_support.h"

namespace nuvrasm {
namespace {

using nuvrasm_test::addConstant;
using nuvrasm_test::makeAssembly;

struct EncodingCase {
  std::string keyword;
  std::string operand1;
  std::string operand2;
  std::string operand2Kind;
  std::string word;
};

// Every form of the instruction set, with fields as passes 1 to 3 leave them.
const EncodingCase kEncodings[] = {
    // op sX, kk
    {"LOAD", "s3", "7F", "k", "037F"},
    {"AND", "s1", "0F", "k", "110F"},
    {"OR", "s2", "80", "k", "2280"},
    {"XOR", "sF", "FF", "k", "3FFF"},
    {"ADD", "s0", "01", "k", "4001"},
    {"ADDCY", "s9", "A5", "k", "59A5"},
    {"SUB", "sA", "10", "k", "6A10"},
    {"SUBCY", "sE", "3C", "k", "7E3C"},
    // op sX, sY
    {"LOAD", "s3", "sA", "sY", "C3A0"},
    {"AND", "s1", "s2", "sY", "C121"},
    {"OR", "s4", "s5", "sY", "C452"},
    {"XOR", "s6", "s7", "sY", "C673"},
    {"ADD", "s8", "s9", "sY", "C894"},
    {"ADDCY", "sB", "sC", "sY", "CBC5"},
    {"SUB", "sD", "sE", "sY", "CDE6"},
    {"SUBCY", "sF", "s0", "sY", "CF07"},
    // shifts and rotates
    {"SR0", "s1", "", "", "D10E"},
    {"SR1", "s0", "", "", "D00F"},
    {"SRX", "s2", "", "", "D20A"},
    {"SRA", "s3", "", "", "D308"},
    {"RR", "s4", "", "", "D40C"},
    {"SL0", "s5", "", "", "D506"},
    {"SL1", "s6", "", "", "D607"},
    {"SLX", "s8", "", "", "D804"},
    {"SLA", "s7", "", "", "D700"},
    {"RL", "sB", "", "", "DB02"},
    // ports
    {"INPUT", "s2", "4C", "k", "A24C"},
    {"INPUT", "s1", "(sE)", "(sY)", "B1E0"},
    {"OUTPUT", "sF", "80", "k", "EF80"},
    {"OUTPUT", "s0", "(s1)", "(sY)", "F010"},
    // program flow
    {"JUMP", "", "2F", "k", "812F"},
    {"JUMP", "Z", "2F", "k", "912F"},
    {"JUMP", "NZ", "2F", "k", "952F"},
    {"JUMP", "C", "2F", "k", "992F"},
    {"JUMP", "NC", "2F", "k", "9D2F"},
    {"CALL", "", "05", "k", "8305"},
    {"CALL", "Z", "05", "k", "9305"},
    {"CALL", "NZ", "05", "k", "9705"},
    {"CALL", "C", "05", "k", "9B05"},
    {"CALL", "NC", "05", "k", "9F05"},
    {"RETURN", "", "", "", "8080"},
    {"RETURN", "Z", "", "", "9080"},
    {"RETURN", "NZ", "", "", "9480"},
    {"RETURN", "C", "", "", "9880"},
    {"RETURN", "NC", "", "", "9C80"},
    // interrupts
    {"RETURNI", "ENABLE", "", "", "80F0"},
    {"RETURNI", "DISABLE", "", "", "80D0"},
    {"ENABLE", "INTERRUPT", "", "", "8030"},
    {"DISABLE", "INTERRUPT", "", "", "8010"},
    // rows without a word
    {"ADDRESS", "40", "", "", ""},
    {"CONSTANT", "limit", "3C", "", ""},
    {"PRELOAD", "s0", "12", "k", ""},
    {"", "", "", "", ""},
};

SourceLine rowOf(const EncodingCase& c) {
  SourceLine row;
  row.address = "00";
  row.keyword = nuvrasm_test::keywordNamed(c.keyword);
  row.operand1 = c.operand1;
  row.operand2 = c.operand2;
  row.operand2Kind = nuvrasm_test::operandKindNamed(c.operand2Kind);
  return row;
}

TEST(InstructionEncoder, EveryFormYieldsItsWord) {
  auto assembly = makeAssembly({});
  for (const EncodingCase& c : kEncodings)
    EXPECT_EQ(encodeInstruction(rowOf(c), LabelValues(assembly->lines, assembly->constants)), c.word)
        << c.keyword << " " << c.operand1 << "," << c.operand2;
}

TEST(InstructionEncoder, LabelOperandsTakeConstantsOrAddressesAndTheLastMatchWins) {
  auto assembly = makeAssembly({
      {"10", "twice", "", "", "", "", ""},
      {"10", "", "LOAD", "s0", "00", "k", ""},
      {"1A", "next", "ADD", "s0", "01", "k", ""},
      {"20", "twice", "", "", "", "", ""},
      {"20", "", "RETURN", "", "", "", ""},
      {"  ", "Twice", "", "", "", "", " beyond FF, other case"},
  });
  addConstant(*assembly, "limit", "3C");
  addConstant(*assembly, "forty", "40");
  const EncodingCase cases[] = {
      {"SUB", "s2", "limit", "label", "623C"},    {"CALL", "", "next", "label", "831A"},
      {"JUMP", "NC", "forty", "label", "9D40"},   {"LOAD", "s0", "twice", "label", "0020"},
      {"OUTPUT", "s5", "limit", "label", "E53C"}, {"INPUT", "s5", "next", "label", "A51A"},
  };
  const LabelValues labels(assembly->lines, assembly->constants);
  for (const EncodingCase& c : cases) EXPECT_EQ(encodeInstruction(rowOf(c), labels), c.word) << c.keyword;
  EXPECT_EQ(labels.value("twice"), "20");
  EXPECT_EQ(labels.value("Twice"), "  ");
  EXPECT_EQ(labels.value("LIMIT"), "");
}

TEST(InstructionEncoder, LastConstantOfTheSameNameWins) {
  // Pass 3 rejects a repeated constant label; the lookup still takes the last entry.
  auto assembly = makeAssembly({});
  addConstant(*assembly, "x", "01");
  addConstant(*assembly, "x", "02");
  EXPECT_EQ(LabelValues(assembly->lines, assembly->constants).value("x"), "02");
}

}  // namespace
}  // namespace nuvrasm
