#include <gtest/gtest.h>

#include <string>

#include "isa_test_support.h"

namespace nuvra {
namespace {

using isa_test::expectSameState;
using isa_test::stateAt;
using isa_test::step;
using isa_test::text2;

// Which conditional forms transfer control, for every setting of the two flags.
TEST(FlowGroup, ConditionsDecideWhetherControlTransfers) {
  struct Case {
    const char* word;
    char carry;
    char zero;
    bool taken;
  };
  const Case cases[] = {
      {"9140", '0', '0', false}, {"9140", '0', '1', true},  {"9540", '1', '0', true},  {"9540", '0', '1', false},
      {"9940", '1', '0', true},  {"9940", '0', '1', false}, {"9D40", '0', '1', true},  {"9D40", '1', '0', false},
      {"8140", '1', '1', true},  {"8140", '0', '0', true},  {"9340", '1', '1', true},  {"9340", '1', '0', false},
      {"9740", '0', '0', true},  {"9740", '1', '1', false}, {"9B40", '1', '1', true},  {"9B40", '0', '1', false},
      {"9F40", '0', '1', true},  {"9F40", '1', '0', false}, {"8340", '0', '0', true},  {"9080", '0', '1', true},
      {"9080", '1', '0', false}, {"9480", '1', '0', true},  {"9480", '0', '1', false}, {"9880", '1', '0', true},
      {"9880", '0', '1', false}, {"9C80", '0', '1', true},  {"9C80", '1', '0', false}, {"8080", '0', '0', true},
  };
  for (const Case& c : cases) {
    const std::string word = c.word;
    const bool isCall = word[1] == '3' || word[1] == '7' || word[1] == 'B' || word[1] == 'F';
    const bool isReturn = word.ends_with("80");
    MachineState state = stateAt("12");
    state.carry = c.carry;
    state.zero = c.zero;
    state.registers[3] = text2("3C");
    state.callStack.push(0x77);  // something for a RETURN to take
    MachineState expected = state;
    if (!c.taken) {
      expected.nextAddress = 0x13;
    } else if (isReturn) {
      expected.nextAddress = expected.callStack.pop();
    } else {
      expected.nextAddress = 0x40;
      if (isCall) expected.callStack.push(0x13);
    }
    step(state, word);
    expectSameState(state, expected, word + " C" + c.carry + " Z" + c.zero);
  }
}

TEST(FlowGroup, JumpZeroAtAddress05) {
  MachineState state = stateAt("05");
  step(state, "9110");
  EXPECT_EQ(state.nextAddress, 6);
  EXPECT_EQ(instructionText(state.textWord), "JUMP Z,10");
  state.zero = '1';
  step(state, "9110");
  EXPECT_EQ(state.nextAddress, 16);
}

TEST(FlowGroup, CallPushesTheFollowingAddressAndReturnGivesItBack) {
  MachineState state = stateAt("12");
  step(state, "8340");
  EXPECT_EQ(state.nextAddress, 0x40);
  EXPECT_EQ(state.callStack.stackPointer(), 1);
  EXPECT_EQ(state.callStack.slot(0), 19);
  state.currentAddress = text2("40");
  step(state, "8080");
  EXPECT_EQ(state.nextAddress, 0x13);
  EXPECT_EQ(state.callStack.stackPointer(), 0);
  EXPECT_FALSE(state.callStack.rolledUnder());
}

TEST(FlowGroup, CallAtFFPushes256AndItsReturnGives256) {
  MachineState state = stateAt("FF");
  step(state, "8310");
  EXPECT_EQ(state.callStack.slot(0), 256);
  state.currentAddress = text2("10");
  step(state, "8080");
  EXPECT_EQ(state.nextAddress, 256);
}

TEST(FlowGroup, SixteenNestedCallsRollOverAndTheirReturnsComeBackInOrder) {
  MachineState state = stateAt("00");
  for (int depth = 0; depth < 16; ++depth) {
    state.currentAddress = lookup::byteText(depth * 2);
    step(state, "8380");  // CALL 80 from 00, 02, 04, ...
    EXPECT_EQ(state.callStack.rolledOver(), depth == 15) << depth;
  }
  EXPECT_EQ(state.callStack.stackPointer(), 0);
  state.callStack.clearMarks();  // the loop reports and clears them at the end of the step
  for (int depth = 15; depth >= 0; --depth) {
    state.currentAddress = text2("80");
    step(state, "8080");
    EXPECT_EQ(state.nextAddress, depth * 2 + 1) << depth;
    EXPECT_EQ(state.callStack.rolledUnder(), depth == 15) << depth;
    state.callStack.clearMarks();
  }
}

TEST(FlowGroup, ReturnFirstRollsUnderToZero) {
  MachineState state = stateAt("00");
  step(state, "8080");
  EXPECT_EQ(state.nextAddress, 0);
  EXPECT_TRUE(state.callStack.rolledUnder());
  EXPECT_EQ(state.callStack.stackPointer(), 15);
}

TEST(FlowGroup, JumpFFAtFFStaysWithoutMarks) {
  MachineState state = stateAt("FF");
  step(state, "81FF");
  EXPECT_EQ(state.nextAddress, 255);
  EXPECT_FALSE(state.callStack.rolledOver());
  EXPECT_FALSE(state.callStack.rolledUnder());
}

TEST(FlowGroup, ConditionNotHoldingAtFFGoesTo256) {
  MachineState state = stateAt("FF");
  state.zero = '1';
  step(state, "9480");
  EXPECT_EQ(state.nextAddress, 256);
  EXPECT_EQ(state.callStack.stackPointer(), 0);
}

}  // namespace
}  // namespace nuvra
