#include <gtest/gtest.h>

#include "isa_test_support.h"

namespace nuvra {
namespace {

using isa_test::ConsoleScript;
using isa_test::expectSameState;
using isa_test::stateAt;
using isa_test::step;
using isa_test::text2;

TEST(InterruptGroup, EnableAndDisableChangeOnlyTheFlagAndNextAddress) {
  for (const auto& [word, flag] : {std::pair{"8030", '1'}, std::pair{"8010", '0'}}) {
    MachineState state = stateAt("33");
    state.carry = '1';
    state.interruptEnabled = flag == '1' ? '0' : '1';
    state.callStack.push(5);
    MachineState expected = state;
    expected.interruptEnabled = flag;
    expected.nextAddress = 0x34;
    step(state, word);
    expectSameState(state, expected, word);
  }
}

TEST(InterruptGroup, ForcedInterruptWhileForbiddenOnlyEndsContinuousExecution) {
  MachineState state = stateAt("20");
  state.nextAddress = 0x21;
  state.carry = '1';
  state.runMode = RunMode::Continuous;
  MachineState expected = state;
  expected.runMode = RunMode::SingleStep;
  ConsoleScript platform;
  forceInterrupt(state, platform);
  EXPECT_EQ(platform.console, "\n\n**** Interrupt not possible ****\n");
  expectSameState(state, expected, "not possible");
}

TEST(InterruptGroup, TakenInterruptSavesFlagsPushesNextAddressAndGoesToFF) {
  MachineState state = stateAt("1F");
  step(state, "8030");
  state.carry = '1';
  state.zero = '0';
  state.currentAddress = text2("1F");
  step(state, "8120");  // JUMP 20: the interrupt comes back there
  state.runMode = RunMode::Continuous;
  ConsoleScript platform;
  forceInterrupt(state, platform);
  EXPECT_EQ(platform.console, "\n\n**** ACTIVE INTERRUPT  ****\n");
  EXPECT_EQ(state.nextAddress, 255);
  EXPECT_EQ(state.interruptEnabled, '0');
  EXPECT_EQ(state.savedCarry, '1');
  EXPECT_EQ(state.savedZero, '0');
  EXPECT_EQ(state.carry, '1');  // kept
  EXPECT_EQ(state.zero, '0');
  EXPECT_EQ(state.runMode, RunMode::SingleStep);
  EXPECT_EQ(state.callStack.slot(0), 0x20);

  // The routine changes both flags and returns.
  state.currentAddress = text2("FF");
  step(state, "4001");
  state.registers[0] = text2("FF");
  step(state, "4001");  // CARRY 1, ZERO 1
  step(state, "4101");  // ADD s1,01: CARRY 0, ZERO 0
  state.zero = '1';
  step(state, "80F0");
  EXPECT_EQ(state.nextAddress, 0x20);
  EXPECT_EQ(state.carry, '1');
  EXPECT_EQ(state.zero, '0');
  EXPECT_EQ(state.interruptEnabled, '1');
  EXPECT_EQ(state.callStack.stackPointer(), 0);
  EXPECT_FALSE(state.callStack.rolledUnder());
}

TEST(InterruptGroup, ReturnDisableWithoutInterruptPopsAndCopiesTheSavedFlags) {
  MachineState state = stateAt("40");
  state.carry = '1';
  state.zero = '1';
  state.interruptEnabled = '1';
  MachineState expected = state;
  expected.carry = '0';
  expected.zero = '0';
  expected.interruptEnabled = '0';
  expected.nextAddress = expected.callStack.pop();  // slot 15, rolled under
  step(state, "80D0");
  expectSameState(state, expected, "80D0");
  EXPECT_TRUE(state.callStack.rolledUnder());
}

TEST(InterruptGroup, InterruptOnFifteenReturnAddressesRollsOver) {
  MachineState state = stateAt("10");
  state.interruptEnabled = '1';
  for (int i = 0; i < 15; ++i) state.callStack.push(i);
  state.nextAddress = 256;  // a step at FF that did not jump
  ConsoleScript platform;
  forceInterrupt(state, platform);
  EXPECT_TRUE(state.callStack.rolledOver());
  EXPECT_EQ(state.callStack.stackPointer(), 0);
  EXPECT_EQ(state.callStack.slot(15), 256);
}

}  // namespace
}  // namespace nuvra
