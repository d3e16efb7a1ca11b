#pragma once
// Shared by the instruction group tests: a console and keyboard in memory, one step run the
// way the execution loop runs it, and a comparison of whole machine states.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "instruction_set.h"

namespace nuvradbg::isa_test {

// Console output collected as text; port replies served from a script. Reading a reply ends
// the prompt line, as the real platform does.
class ConsoleScript : public Platform {
 public:
  std::string console;
  std::deque<std::string> replies;  // running out of them is the end of input

  void write(std::string_view text) override { console += text; }
  void writeDiagnostic(std::string_view) override {}
  std::optional<std::string> waitKey() override { return std::nullopt; }
  std::optional<std::string> pollKey() override { return std::nullopt; }
  std::optional<std::string> readReply() override {
    console += "\n";
    if (replies.empty()) return std::nullopt;
    std::string reply = replies.front();
    replies.pop_front();
    return reply;
  }
  bool exists(const std::string&) override { return false; }
  std::unique_ptr<LineReader> openProgram(const std::string&) override { throw FatalError::fileNotFound(); }
};

inline ByteText text2(std::string_view t) { return {t[0], t[1]}; }
inline std::string str(ByteText t) { return {t.begin(), t.end()}; }

// A state at the given address, as the loop leaves it before a fetch.
inline MachineState stateAt(std::string_view address) {
  MachineState state;
  state.currentAddress = text2(address);
  state.nextAddress = hexValue(state.currentAddress);
  return state;
}

// One step as the loop runs it: fetch (the word given), execute a claimed word, remember it
// for the instruction text.
inline void step(MachineState& state, std::string_view word, Platform& platform) {
  state.instruction = InstructionWord::from(word);
  const DecodedWord decoded = decode(state.instruction);
  if (decoded.operation == Operation::Unclaimed) return;
  execute(decoded, state, platform);
  state.textWord = state.instruction;
}

inline void step(MachineState& state, std::string_view word) {
  ConsoleScript platform;
  step(state, word, platform);
  EXPECT_EQ(platform.console, "") << word;
}

// Every field that an instruction may change, so that a stray write shows up.
inline void expectSameState(const MachineState& actual, const MachineState& expected, std::string_view context) {
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(str(actual.registers[i]), str(expected.registers[i])) << context << ": register s" << kHexDigits[i];
  EXPECT_EQ(actual.carry, expected.carry) << context << ": CARRY";
  EXPECT_EQ(actual.zero, expected.zero) << context << ": ZERO";
  EXPECT_EQ(actual.interruptEnabled, expected.interruptEnabled) << context << ": INTERRUPT_ENABLED";
  EXPECT_EQ(actual.savedCarry, expected.savedCarry) << context << ": saved CARRY";
  EXPECT_EQ(actual.savedZero, expected.savedZero) << context << ": saved ZERO";
  EXPECT_EQ(actual.nextAddress, expected.nextAddress) << context << ": nextAddress";
  EXPECT_EQ(str(actual.currentAddress), str(expected.currentAddress)) << context << ": currentAddress";
  EXPECT_EQ(actual.runMode, expected.runMode) << context << ": runMode";
  EXPECT_EQ(actual.callStack.stackPointer(), expected.callStack.stackPointer()) << context << ": stack pointer";
  EXPECT_EQ(actual.callStack.rolledOver(), expected.callStack.rolledOver()) << context << ": roll-over mark";
  EXPECT_EQ(actual.callStack.rolledUnder(), expected.callStack.rolledUnder()) << context << ": roll-under mark";
  for (int i = 0; i < CallStack::kSlots; ++i)
    EXPECT_EQ(actual.callStack.slot(i), expected.callStack.slot(i)) << context << ": stack slot " << i;
}

}  // namespace nuvradbg::isa_test
