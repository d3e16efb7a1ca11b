#pragma once
// Shared by the instruction group tests: a console and port replies in memory, one step run
// the way a session runs it, and a comparison of whole machine states.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "debugger/session/key_commands.h"
#include "debugger/session/port_dialogue.h"
#include "processor/instruction_set.h"

namespace nuvra::isa_test {

// Console output collected as text; port replies served from a script, each ending the prompt
// line as a reply read from a pipe does.
struct ConsoleScript {
  std::string console;
  std::deque<std::string> replies;  // running out of them is the end of input
};

// A claimed word carried out as a session carries it out: the machine's step, then the port
// dialogue with the script's replies. The end of the replies at the prompt fails as there.
inline void execute(const DecodedWord& decoded, MachineState& state, ConsoleScript& script) {
  const PortOperation port = nuvra::execute(decoded, state);
  if (port.kind == PortOperation::Kind::Output) nuvradbg::writeOutputLine(port, script.console);
  if (port.kind != PortOperation::Kind::Input) return;
  nuvradbg::writeInputRequest(state, port, script.console);
  for (;;) {
    script.console += "\n";
    if (script.replies.empty()) throw nuvradbg::inputEndedAtPrompt();
    const std::string reply = script.replies.front();
    script.replies.pop_front();
    if (const std::optional<ByteText> value = nuvradbg::takeReply(reply, script.console)) {
      completeInput(port, *value, state);
      return;
    }
  }
}

// Key I, as the session carries it out.
inline void forceInterrupt(MachineState& state, ConsoleScript& script) {
  nuvradbg::actOnKey(nuvradbg::Key::I, state, script.console);
}

// The eight-character bit string of n (bit 7 first) and back, built as the rules spell them
// out (successive subtraction of the weights 128, 64, ..., 1), for expected results worked out
// independently of the groups.
inline std::array<char, 8> bitText(int n) {
  std::array<char, 8> bits{};
  int weight = 128;
  for (char& bit : bits) {
    bit = n - weight >= 0 ? '1' : '0';
    if (bit == '1') n -= weight;
    weight /= 2;
  }
  return bits;
}
inline int bitValue(const std::array<char, 8>& bits) {
  int value = 0;
  int weight = 128;
  for (char bit : bits) {
    if (bit == '1') value += weight;
    weight /= 2;
  }
  return value;
}

inline ByteText text2(std::string_view t) { return {t[0], t[1]}; }
inline std::string str(ByteText t) { return {t.begin(), t.end()}; }

// A state at the given address, as a step's end leaves it before the next fetch.
inline MachineState stateAt(std::string_view address) {
  MachineState state;
  state.currentAddress = text2(address);
  state.nextAddress = lookup::byteValue(state.currentAddress);
  return state;
}

// One step as a session runs it: fetch (the word given), execute a claimed word, remember it
// for the instruction text.
inline void step(MachineState& state, std::string_view word, ConsoleScript& platform) {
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

}  // namespace nuvra::isa_test
