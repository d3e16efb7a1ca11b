#pragma once
// The instruction groups, plugged in as one table. A word is decoded once, when the program
// is loaded (ProgramMemory never changes afterwards); a step then carries out the decoded
// form. The instruction text is built only when a step is shown.

#include <string>

#include "common/failure/fatal_error.h"
#include "processor/data_group.h"
#include "processor/decoded_word.h"
#include "processor/flow_group.h"
#include "processor/interrupt_group.h"
#include "processor/machine_state.h"
#include "processor/port_group.h"
#include "processor/program_loader.h"
#include "processor/shift_group.h"

namespace nuvra {

// Offers the word to the groups in dispatch order; the first test that holds claims it.
DecodedWord decode(const InstructionWord& word);

// The assembly text of a claimed word ("JUMP NZ,3F", "ADD s3,sF", ...); empty when unclaimed.
std::string instructionText(const InstructionWord& word);

// Carries out the claimed word of the state's `instruction`: its effect on registers, flags and
// call stack, nextAddress, and the word kept for the step's instruction text (`textWord`). A
// port instruction hands its port operation back; an INPUT ends only with completeInput. A
// register digit outside the digit table throws OutOfLimits and changes nothing. `following`
// is the address after the current one (256 after FF).
PortOperation execute(const DecodedWord& decoded, MachineState& state, int following);
inline PortOperation execute(const DecodedWord& decoded, MachineState& state) {
  return execute(decoded, state, followingAddress(state));
}

// OutOfLimits for the current word of the state, whose register digit is missing or no digit;
// its sentence names the address, the word and the digit.
[[noreturn]] void throwRegisterOutOfLimits(const MachineState& state);

// What perform leaves to its caller, as bits to test together with anything else that needs
// attention: 0 when the step is done but for moving to the next address.
enum Attention : int {
  kStepEnd = 1,       // done, but the end of the step has a warning to look at: the call stack
                      // wrapped, or a return leads to the address after FF
  kNotPerformed = 2,  // nothing done: a port operation, an unclaimed or a marked word, which
                      // the caller carries out by execute
};

// The step of a word whose register digits are known to be valid, for the fast path of a
// continuous run: changes registers, flags and call stack and returns the nextAddress, which
// the caller keeps (nothing else of the state is written, so a run keeps its addresses in
// registers). One switch over the operation: no virtual call, no allocation, no text built.
// Forced inline: the run has one call site, and the call costs a measurable share of a step.
[[gnu::always_inline]] inline int perform(const DecodedWord& decoded, MachineState& state, int following,
                                          int& attention);

namespace detail {

// A return address is taken as it stands; the end of the step reports a wrapped stack and
// turns 256 into 00 with its warning.
[[gnu::always_inline]] inline int afterStackChange(int next, const MachineState& state, int& attention) {
  if (state.callStack.wrapped() || static_cast<unsigned>(next) >= kProgramWords) attention |= kStepEnd;
  return next;
}

}  // namespace detail

inline int perform(const DecodedWord& decoded, MachineState& state, int following, int& attention) {
  MachineState& s = state;
  const DecodedWord& d = decoded;
  const ByteText k = d.operand;
  const int kValue = d.operandValue;
  switch (d.operation) {
    case Operation::Unclaimed:
    case Operation::FullStepOnly:
    case Operation::OutputPort:
    case Operation::OutputIndirect:
    case Operation::InputPort:
    case Operation::InputIndirect:
      attention |= kNotPerformed;
      return following;

    case Operation::Jump:
      return flow::jump(d, true, following);
    case Operation::JumpZ:
      return flow::jump(d, flow::zeroHolds(s), following);
    case Operation::JumpNZ:
      return flow::jump(d, flow::notZeroHolds(s), following);
    case Operation::JumpC:
      return flow::jump(d, flow::carryHolds(s), following);
    case Operation::JumpNC:
      return flow::jump(d, flow::notCarryHolds(s), following);
    case Operation::Call:
      return detail::afterStackChange(flow::call(d, s, true, following), s, attention);
    case Operation::CallZ:
      return detail::afterStackChange(flow::call(d, s, flow::zeroHolds(s), following), s, attention);
    case Operation::CallNZ:
      return detail::afterStackChange(flow::call(d, s, flow::notZeroHolds(s), following), s, attention);
    case Operation::CallC:
      return detail::afterStackChange(flow::call(d, s, flow::carryHolds(s), following), s, attention);
    case Operation::CallNC:
      return detail::afterStackChange(flow::call(d, s, flow::notCarryHolds(s), following), s, attention);
    case Operation::Return:
      return detail::afterStackChange(flow::ret(s, true, following), s, attention);
    case Operation::ReturnZ:
      return detail::afterStackChange(flow::ret(s, flow::zeroHolds(s), following), s, attention);
    case Operation::ReturnNZ:
      return detail::afterStackChange(flow::ret(s, flow::notZeroHolds(s), following), s, attention);
    case Operation::ReturnC:
      return detail::afterStackChange(flow::ret(s, flow::carryHolds(s), following), s, attention);
    case Operation::ReturnNC:
      return detail::afterStackChange(flow::ret(s, flow::notCarryHolds(s), following), s, attention);

    case Operation::LoadConstant:
      return data::load(d, s, k, following);
    case Operation::LoadRegister:
      return data::load(d, s, s.registers[d.y], following);
    case Operation::AndConstant:
      return data::logicAnd(d, s, kValue, following);
    case Operation::AndRegister:
      return data::logicAnd(d, s, lookup::byteValue(s.registers[d.y]), following);
    case Operation::OrConstant:
      return data::logicOr(d, s, kValue, following);
    case Operation::OrRegister:
      return data::logicOr(d, s, lookup::byteValue(s.registers[d.y]), following);
    case Operation::XorConstant:
      return data::logicXor(d, s, kValue, following);
    case Operation::XorRegister:
      return data::logicXor(d, s, lookup::byteValue(s.registers[d.y]), following);
    case Operation::AddConstant:
      return data::add(d, s, kValue, 0, following);
    case Operation::AddRegister:
      return data::add(d, s, lookup::byteValue(s.registers[d.y]), 0, following);
    case Operation::AddCarryConstant:
      return data::add(d, s, kValue, data::carryIn(s), following);
    case Operation::AddCarryRegister:
      return data::add(d, s, lookup::byteValue(s.registers[d.y]), data::carryIn(s), following);
    case Operation::SubConstant:
      return data::subtract(d, s, kValue, 0, following);
    case Operation::SubRegister:
      return data::subtract(d, s, lookup::byteValue(s.registers[d.y]), 0, following);
    case Operation::SubCarryConstant:
      return data::subtract(d, s, kValue, data::carryIn(s), following);
    case Operation::SubCarryRegister:
      return data::subtract(d, s, lookup::byteValue(s.registers[d.y]), data::carryIn(s), following);

    case Operation::ShiftRight0:
      return shift::right(d, s, shift::Entry::Zero, following);
    case Operation::ShiftRight1:
      return shift::right(d, s, shift::Entry::One, following);
    case Operation::ShiftRightX:
      return shift::right(d, s, shift::Entry::Copy, following);
    case Operation::ShiftRightA:
      return shift::right(d, s, shift::Entry::Carry, following);
    case Operation::RotateRight:
      return shift::right(d, s, shift::Entry::Rotate, following);
    case Operation::ShiftLeft0:
      return shift::left(d, s, shift::Entry::Zero, following);
    case Operation::ShiftLeft1:
      return shift::left(d, s, shift::Entry::One, following);
    case Operation::ShiftLeftX:
      return shift::left(d, s, shift::Entry::Copy, following);
    case Operation::ShiftLeftA:
      return shift::left(d, s, shift::Entry::Carry, following);
    case Operation::RotateLeft:
      return shift::left(d, s, shift::Entry::Rotate, following);

    case Operation::EnableInterrupt:
      return interrupt::setEnabled(s, true, following);
    case Operation::DisableInterrupt:
      return interrupt::setEnabled(s, false, following);
    case Operation::ReturnInterruptEnable:
      return detail::afterStackChange(interrupt::returnFromInterrupt(s, true), s, attention);
    case Operation::ReturnInterruptDisable:
      return detail::afterStackChange(interrupt::returnFromInterrupt(s, false), s, attention);
  }
  __builtin_unreachable();  // every operation has its case; no range check before the jump
}

}  // namespace nuvra
