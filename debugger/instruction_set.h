#pragma once
// The instruction groups, plugged into the execution loop as one table. A word is decoded
// once, when the program is loaded (ProgramMemory never changes afterwards); a step then
// executes the decoded form. The instruction text is built only when a step is shown.

#include <string>

#include "data_group.h"
#include "decoded_word.h"
#include "fatal_error.h"
#include "flow_group.h"
#include "interrupt_group.h"
#include "machine_state.h"
#include "platform.h"
#include "port_group.h"
#include "shift_group.h"

namespace nuvradbg {

// The group that executes an operation.
Group groupOf(Operation operation);

// Offers the word to the groups in dispatch order; the first test that holds claims it.
DecodedWord decode(const InstructionWord& word);

// Carries out a claimed word: its effect on registers, flags and call stack, and nextAddress.
// May write port lines, read a port reply and set runMode to SingleStep. A register digit
// outside the digit table throws OutOfLimits.
inline void execute(const DecodedWord& decoded, MachineState& state, Platform& platform);

// The assembly text of a claimed word ("JUMP NZ,3F", "ADD s3,sF", ...); empty when unclaimed.
std::string instructionText(const InstructionWord& word);

// Key I: the forced interrupt (or its refusal), run after the key was read.
void forceInterrupt(MachineState& state, Platform& platform);

[[noreturn]] void throwOutOfLimits();

// One switch over the operation: no virtual call, no allocation, no text built. Forced
// inline: the loop has one call site, and the call costs a measurable share of a step.
[[gnu::always_inline]] inline void execute(const DecodedWord& decoded, MachineState& state, Platform& platform) {
  if (decoded.registerOutOfLimits) [[unlikely]]
    throwOutOfLimits();
  MachineState& s = state;
  const DecodedWord& d = decoded;
  const ByteText k = d.operand;
  const int kValue = d.operandValue;
  switch (d.operation) {
    case Operation::Unclaimed:
      return;

    case Operation::Jump:
      return flow::jump(d, s, true);
    case Operation::JumpZ:
      return flow::jump(d, s, flow::zeroHolds(s));
    case Operation::JumpNZ:
      return flow::jump(d, s, flow::notZeroHolds(s));
    case Operation::JumpC:
      return flow::jump(d, s, flow::carryHolds(s));
    case Operation::JumpNC:
      return flow::jump(d, s, flow::notCarryHolds(s));
    case Operation::Call:
      return flow::call(d, s, true);
    case Operation::CallZ:
      return flow::call(d, s, flow::zeroHolds(s));
    case Operation::CallNZ:
      return flow::call(d, s, flow::notZeroHolds(s));
    case Operation::CallC:
      return flow::call(d, s, flow::carryHolds(s));
    case Operation::CallNC:
      return flow::call(d, s, flow::notCarryHolds(s));
    case Operation::Return:
      return flow::ret(s, true);
    case Operation::ReturnZ:
      return flow::ret(s, flow::zeroHolds(s));
    case Operation::ReturnNZ:
      return flow::ret(s, flow::notZeroHolds(s));
    case Operation::ReturnC:
      return flow::ret(s, flow::carryHolds(s));
    case Operation::ReturnNC:
      return flow::ret(s, flow::notCarryHolds(s));

    case Operation::LoadConstant:
      return data::load(d, s, k);
    case Operation::LoadRegister:
      return data::load(d, s, s.registers[d.y]);
    case Operation::AndConstant:
      return data::logicAnd(d, s, kValue);
    case Operation::AndRegister:
      return data::logicAnd(d, s, lookup::byteValue(s.registers[d.y]));
    case Operation::OrConstant:
      return data::logicOr(d, s, kValue);
    case Operation::OrRegister:
      return data::logicOr(d, s, lookup::byteValue(s.registers[d.y]));
    case Operation::XorConstant:
      return data::logicXor(d, s, kValue);
    case Operation::XorRegister:
      return data::logicXor(d, s, lookup::byteValue(s.registers[d.y]));
    case Operation::AddConstant:
      return data::add(d, s, kValue, 0);
    case Operation::AddRegister:
      return data::add(d, s, lookup::byteValue(s.registers[d.y]), 0);
    case Operation::AddCarryConstant:
      return data::add(d, s, kValue, data::carryIn(s));
    case Operation::AddCarryRegister:
      return data::add(d, s, lookup::byteValue(s.registers[d.y]), data::carryIn(s));
    case Operation::SubConstant:
      return data::subtract(d, s, kValue, 0);
    case Operation::SubRegister:
      return data::subtract(d, s, lookup::byteValue(s.registers[d.y]), 0);
    case Operation::SubCarryConstant:
      return data::subtract(d, s, kValue, data::carryIn(s));
    case Operation::SubCarryRegister:
      return data::subtract(d, s, lookup::byteValue(s.registers[d.y]), data::carryIn(s));

    case Operation::ShiftRight0:
      return shift::right(d, s, shift::Entry::Zero);
    case Operation::ShiftRight1:
      return shift::right(d, s, shift::Entry::One);
    case Operation::ShiftRightX:
      return shift::right(d, s, shift::Entry::Copy);
    case Operation::ShiftRightA:
      return shift::right(d, s, shift::Entry::Carry);
    case Operation::RotateRight:
      return shift::right(d, s, shift::Entry::Rotate);
    case Operation::ShiftLeft0:
      return shift::left(d, s, shift::Entry::Zero);
    case Operation::ShiftLeft1:
      return shift::left(d, s, shift::Entry::One);
    case Operation::ShiftLeftX:
      return shift::left(d, s, shift::Entry::Copy);
    case Operation::ShiftLeftA:
      return shift::left(d, s, shift::Entry::Carry);
    case Operation::RotateLeft:
      return shift::left(d, s, shift::Entry::Rotate);

    case Operation::OutputPort:
      return port::output(d, s, platform, k);
    case Operation::OutputIndirect:
      return port::output(d, s, platform, s.registers[d.y]);
    case Operation::InputPort:
      return port::input(d, s, platform, k);
    case Operation::InputIndirect:
      return port::input(d, s, platform, s.registers[d.y]);

    case Operation::EnableInterrupt:
      return interrupt::setEnabled(s, true);
    case Operation::DisableInterrupt:
      return interrupt::setEnabled(s, false);
    case Operation::ReturnInterruptEnable:
      return interrupt::returnFromInterrupt(s, true);
    case Operation::ReturnInterruptDisable:
      return interrupt::returnFromInterrupt(s, false);
  }
}

}  // namespace nuvradbg
