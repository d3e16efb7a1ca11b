#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "isa_test_support.h"

namespace nuvra {
namespace {

using isa_test::ConsoleScript;
using isa_test::stateAt;
using isa_test::step;
using isa_test::str;
using isa_test::text2;

const std::string kPrompt = "Enter a 2 digit hex value for INPUT ? \n";  // the reply ends the line
const std::string kWrongLength = "\nIncorrect input - enter 2 characters\n\n";
const std::string kNotHex = "\nIncorrect input - enter valid hexidecimal value\n\n";
const std::string kRedo = "Redo from start\n";

TEST(PortGroup, OutputWritesThePortLineAndEndsContinuousExecution) {
  struct Case {
    const char* word;
    const char* line;
  };
  const Case cases[] = {
      {"E34F", "** PORT OPERATION **     PORT_ID=4F   OUTPUT=12"},
      {"EF80", "** PORT OPERATION **     PORT_ID=80   OUTPUT=77"},
      {"F3A0", "** PORT OPERATION **     PORT_ID=C5   OUTPUT=12"},  // port in sA
      {"F330", "** PORT OPERATION **     PORT_ID=12   OUTPUT=12"},
      {"E3zz", "** PORT OPERATION **     PORT_ID=zz   OUTPUT=12"},
  };
  for (const Case& c : cases) {
    MachineState state = stateAt("2B");
    state.registers[3] = text2("12");
    state.registers[10] = text2("C5");
    state.registers[15] = text2("77");
    state.carry = '1';
    state.interruptEnabled = '1';
    state.runMode = RunMode::Continuous;
    MachineState expected = state;
    expected.nextAddress = 0x2C;
    expected.runMode = RunMode::SingleStep;
    ConsoleScript platform;
    step(state, c.word, platform);
    EXPECT_EQ(platform.console, std::string("\n\n") + c.line + "\n") << c.word;
    isa_test::expectSameState(state, expected, c.word);
  }
}

TEST(PortGroup, InputShowsTheHeadlineAndPortThenStoresTheReply) {
  MachineState state = stateAt("07");
  state.textWord = InstructionWord::from("4001");  // the previous instruction's text must not show
  state.zero = '1';
  state.runMode = RunMode::Continuous;
  MachineState expected = state;
  expected.registers[1] = text2("AB");
  expected.nextAddress = 8;
  expected.runMode = RunMode::SingleStep;
  ConsoleScript platform;
  platform.replies = {"ab"};
  step(state, "A14F", platform);
  EXPECT_EQ(
      platform.console,
      "\n\nADDRESS = 07    INSTRUCTION = A14F    INPUT s1,4F\n\n** PORT OPERATION **     PORT_ID=4F\n\n" + kPrompt);
  isa_test::expectSameState(state, expected, "A14F");
}

TEST(PortGroup, InputIndirectShowsTheOldValueAsPortId) {
  MachineState state = stateAt("10");
  state.registers[3] = text2("12");
  ConsoleScript platform;
  platform.replies = {"34"};
  step(state, "B330", platform);
  EXPECT_EQ(
      platform.console,
      "\n\nADDRESS = 10    INSTRUCTION = B330    INPUT s3,(s3)\n\n** PORT OPERATION **     PORT_ID=12\n\n" + kPrompt);
  EXPECT_EQ(str(state.registers[3]), "34");
}

TEST(PortGroup, RepliesAreAskedForUntilOneIsAccepted) {
  struct Case {
    std::vector<std::string> replies;
    std::string dialogue;  // after the port line block
    const char* value;
  };
  const Case cases[] = {
      {{"7F"}, kPrompt, "7F"},
      {{"00"}, kPrompt, "00"},
      {{"ff"}, kPrompt, "FF"},
      {{"1", "123", "", "c3"},
       kPrompt + kWrongLength + kPrompt + kWrongLength + kPrompt + kWrongLength + kPrompt,
       "C3"},
      {{"G1", "0x", "9e"}, kPrompt + kNotHex + kPrompt + kNotHex + kPrompt, "9E"},
      {{"   7f  "}, kPrompt, "7F"},
      {{"\t7f \t"}, kPrompt, "7F"},  // trailing tabs go too
      {{"7,F", "5A"}, kPrompt + kRedo + kPrompt, "5A"},
      {{"7F,", "5A"}, kPrompt + kRedo + kPrompt, "5A"},
      {{"\"7f\""}, kPrompt, "7F"},
      {{"  \"7F\"  \t"}, kPrompt, "7F"},
      {{"\"7F"}, kPrompt, "7F"},  // no closing quote: up to the end of the line
      {{"\"7F\"x", "\"7F\",", "12"}, kPrompt + kRedo + kPrompt + kRedo + kPrompt, "12"},
      {{"\" 7F\"", "\"7,F\"", "\"\"", "12"},
       kPrompt + kWrongLength + kPrompt + kWrongLength + kPrompt + kWrongLength + kPrompt,
       "12"},
      {{"7 F", "12"}, kPrompt + kWrongLength + kPrompt, "12"},
      {{"\xC3\xA9", "12"}, kPrompt + kNotHex + kPrompt, "12"},  // two bytes, no digits
  };
  const std::string before =
      "\n\nADDRESS = 00    INSTRUCTION = A250    INPUT s2,50\n\n** PORT OPERATION **     PORT_ID=50\n\n";
  for (const Case& c : cases) {
    MachineState state = stateAt("00");
    ConsoleScript platform;
    platform.replies.assign(c.replies.begin(), c.replies.end());
    step(state, "A250", platform);
    EXPECT_EQ(platform.console, before + c.dialogue) << c.replies.front();
    EXPECT_EQ(str(state.registers[2]), c.value) << c.replies.front();
    EXPECT_TRUE(platform.replies.empty()) << c.replies.front();
  }
}

TEST(PortGroup, EndOfInputAtThePromptIsUnexpected62AndLeavesTheRegister) {
  MachineState state = stateAt("00");
  state.registers[2] = text2("66");
  ConsoleScript platform;
  platform.replies = {"xyz"};
  state.instruction = InstructionWord::from("A250");
  try {
    execute(decode(state.instruction), state, platform);
    ADD_FAILURE() << "no failure";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.kind(), FailureKind::Unexpected);
    EXPECT_EQ(error.code(), 62);
  }
  EXPECT_TRUE(platform.console.ends_with(kPrompt + kWrongLength + kPrompt));
  EXPECT_EQ(str(state.registers[2]), "66");
}

}  // namespace
}  // namespace nuvra
