#include "processor/instruction_set.h"

#include <gtest/gtest.h>

#include "isa_test_support.h"
#include "processor/digit_lookup.h"

namespace nuvra {
namespace {

using isa_test::str;

struct Claim {
  const char* word;
  Operation operation;
  const char* text;
};

// One word for every row of the dispatch table, in its order, with the text it shows.
const Claim kEveryRow[] = {
    {"8123", Operation::Jump, "JUMP 23"},
    {"913F", Operation::JumpZ, "JUMP Z,3F"},
    {"953F", Operation::JumpNZ, "JUMP NZ,3F"},
    {"99A0", Operation::JumpC, "JUMP C,A0"},
    {"9D2F", Operation::JumpNC, "JUMP NC,2F"},
    {"8305", Operation::Call, "CALL 05"},
    {"9340", Operation::CallZ, "CALL Z,40"},
    {"9741", Operation::CallNZ, "CALL NZ,41"},
    {"9B42", Operation::CallC, "CALL C,42"},
    {"9F43", Operation::CallNC, "CALL NC,43"},
    {"8080", Operation::Return, "RETURN"},
    {"9080", Operation::ReturnZ, "RETURN Z"},
    {"9480", Operation::ReturnNZ, "RETURN NZ"},
    {"9880", Operation::ReturnC, "RETURN C"},
    {"9C80", Operation::ReturnNC, "RETURN NC"},
    {"0A05", Operation::LoadConstant, "LOAD sA,05"},
    {"C3A0", Operation::LoadRegister, "LOAD s3,sA"},
    {"1F0F", Operation::AndConstant, "AND sF,0F"},
    {"C011", Operation::AndRegister, "AND s0,s1"},
    {"2280", Operation::OrConstant, "OR s2,80"},
    {"C232", Operation::OrRegister, "OR s2,s3"},
    {"30FF", Operation::XorConstant, "XOR s0,FF"},
    {"C223", Operation::XorRegister, "XOR s2,s2"},
    {"4001", Operation::AddConstant, "ADD s0,01"},
    {"C3F4", Operation::AddRegister, "ADD s3,sF"},
    {"51C0", Operation::AddCarryConstant, "ADDCY s1,C0"},
    {"C125", Operation::AddCarryRegister, "ADDCY s1,s2"},
    {"623C", Operation::SubConstant, "SUB s2,3C"},
    {"C456", Operation::SubRegister, "SUB s4,s5"},
    {"701C", Operation::SubCarryConstant, "SUBCY s0,1C"},
    {"CEF7", Operation::SubCarryRegister, "SUBCY sE,sF"},
    {"D30E", Operation::ShiftRight0, "SR0 s3"},
    {"D00F", Operation::ShiftRight1, "SR1 s0"},
    {"D10A", Operation::ShiftRightX, "SRX s1"},
    {"D508", Operation::ShiftRightA, "SRA s5"},
    {"D60C", Operation::RotateRight, "RR s6"},
    {"D706", Operation::ShiftLeft0, "SL0 s7"},
    {"D807", Operation::ShiftLeft1, "SL1 s8"},
    {"D904", Operation::ShiftLeftX, "SLX s9"},
    {"D500", Operation::ShiftLeftA, "SLA s5"},
    {"DB02", Operation::RotateLeft, "RL sB"},
    {"E34F", Operation::OutputPort, "OUTPUT s3,4F"},
    {"F010", Operation::OutputIndirect, "OUTPUT s0,(s1)"},
    {"A14F", Operation::InputPort, "INPUT s1,4F"},
    {"B1E0", Operation::InputIndirect, "INPUT s1,(sE)"},
    {"8030", Operation::EnableInterrupt, "ENABLE INTERRUPT"},
    {"8010", Operation::DisableInterrupt, "DISABLE INTERRUPT"},
    {"80F0", Operation::ReturnInterruptEnable, "RETURNI ENABLE"},
    {"80D0", Operation::ReturnInterruptDisable, "RETURNI DISABLE"},
};

TEST(DispatchTable, EveryRowIsClaimedByItsGroupWithItsText) {
  for (const Claim& row : kEveryRow) {
    const InstructionWord word = InstructionWord::from(row.word);
    const DecodedWord decoded = decode(word);
    EXPECT_EQ(decoded.operation, row.operation) << row.word;
    EXPECT_FALSE(decoded.registerOutOfLimits) << row.word;
    EXPECT_EQ(instructionText(word), row.text) << row.word;
  }
}

TEST(DispatchTable, WordsThatPassNoTestAreUnclaimed) {
  for (const char* word :
       {"8000", "9010", "C38F", "D501", "F121", "B121", "8081", "9C81", "D010", "C", "8", "D0", ""}) {
    EXPECT_EQ(decode(InstructionWord::from(word)).operation, Operation::Unclaimed) << word;
    EXPECT_EQ(instructionText(InstructionWord::from(word)), "") << word;
  }
}

TEST(DispatchTable, FieldsAreTakenOnceAtLoad) {
  const DecodedWord add = decode(InstructionWord::from("C3F4"));
  EXPECT_EQ(add.x, 3);
  EXPECT_EQ(add.y, 15);
  const DecodedWord jump = decode(InstructionWord::from("9D2F"));
  EXPECT_EQ(str(jump.operand), "2F");
  EXPECT_EQ(jump.operandValue, 0x2F);
  const DecodedWord input = decode(InstructionWord::from("AB80"));
  EXPECT_EQ(input.x, 11);
  EXPECT_EQ(str(input.operand), "80");
}

// Hand-made files: fields are taken as they stand, odd characters in a value count 0, and
// texts show them unchanged.
TEST(DispatchTable, CharactersOutsideTheDigitTable) {
  struct Case {
    const char* word;
    Operation operation;
    const char* text;
    const char* operand;
    int value;
  };
  const Case cases[] = {
      {"81zz", Operation::Jump, "JUMP zz", "zz", 0},
      {"9DzA", Operation::JumpNC, "JUMP NC,zA", "zA", 10},
      {"0A7f", Operation::LoadConstant, "LOAD sA,7f", "7f", 0x70},
      {"E3-1", Operation::OutputPort, "OUTPUT s3,-1", "-1", 1},
      {"Exyz", Operation::OutputPort, "OUTPUT sx,yz", "yz", 0},  // every E word is claimed
      {"A0G1", Operation::InputPort, "INPUT s0,G1", "G1", 1},
  };
  for (const Case& c : cases) {
    const DecodedWord decoded = decode(InstructionWord::from(c.word));
    EXPECT_EQ(decoded.operation, c.operation) << c.word;
    EXPECT_EQ(instructionText(InstructionWord::from(c.word)), c.text) << c.word;
    EXPECT_EQ(str(decoded.operand), c.operand) << c.word;
    EXPECT_EQ(decoded.operandValue, c.value) << c.word;
  }
}

TEST(DispatchTable, ShortWordsTakeTheirFieldsAsTheyStand) {
  struct Case {
    const char* word;
    Operation operation;
    bool outOfLimits;
  };
  const Case cases[] = {
      {"81", Operation::Jump, false},          // the address is the last two characters: 81
      {"D0E", Operation::ShiftRight0, false},  // X is 0
      {"E5", Operation::OutputPort, false},    // X 5, port E5
      {"0", Operation::LoadConstant, true},    // X missing
      {"A", Operation::InputPort, true},       {"C0", Operation::LoadRegister, true},  // Y missing
      {"F0", Operation::OutputIndirect, true},
  };
  for (const Case& c : cases) {
    const DecodedWord decoded = decode(InstructionWord::from(c.word));
    EXPECT_EQ(decoded.operation, c.operation) << c.word;
    EXPECT_EQ(decoded.registerOutOfLimits, c.outOfLimits) << c.word;
  }
  EXPECT_EQ(decode(InstructionWord::from("81")).operandValue, 0x81);
  EXPECT_EQ(instructionText(InstructionWord::from("81")), "JUMP 81");
  EXPECT_EQ(str(decode(InstructionWord::from("E5")).operand), "E5");
}

TEST(DispatchTable, RegisterDigitOutsideTheTableFailsWhenExecutedAndChangesNothing) {
  for (const char* word : {"0a05", "0z05", "C3x0", "D_0E", "EG00", "A:12", "B1g0", "0", "C0", "F0"}) {
    const DecodedWord decoded = decode(InstructionWord::from(word));  // loading is fine
    EXPECT_TRUE(decoded.registerOutOfLimits) << word;
    MachineState state = isa_test::stateAt("10");
    const MachineState before = state;
    isa_test::ConsoleScript platform;
    platform.replies = {"12"};
    try {
      execute(decoded, state, platform);
      ADD_FAILURE() << word << " executed";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.kind(), FailureKind::OutOfLimits) << word;
      EXPECT_EQ(error.code(), 9) << word;
    }
    isa_test::expectSameState(state, before, word);
    EXPECT_EQ(platform.console, "") << word;
  }
}

// Every pair of characters: 16 times the first one's digit value plus the second one's, a
// character outside the digit table counting 0; and every value's two upper-case digits.
TEST(DigitLookup, ValuesEveryPairAndWritesEveryValue) {
  for (int first = 0; first < 256; ++first)
    for (int second = 0; second < 256; ++second) {
      const ByteText text{static_cast<char>(first), static_cast<char>(second)};
      ASSERT_EQ(lookup::byteValue(text), 16 * digitValue(text[0]) + digitValue(text[1])) << first << " " << second;
    }
  for (int n = 0; n < 256; ++n) EXPECT_EQ(lookup::byteText(n), (ByteText{kHexDigits[n / 16], kHexDigits[n % 16]})) << n;
}

}  // namespace
}  // namespace nuvra
