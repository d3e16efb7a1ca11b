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

// Which steps a caller of perform lets reach beyond the machine state.
enum class Reach : std::uint8_t {
  Everything,  // a full step: a port operation prints and may read a reply
  Machine,     // a continuous run: a port operation is not carried out but reported
};

// What perform<Reach::Machine> returns instead of an address (0 to 256) when the step needs
// more than the machine state; one range check tells them all from an address.
inline constexpr int kLeaveRun = -1;         // a port operation or a marked word: nothing was done
inline constexpr int kUnclaimedWord = -2;    // no group claims the word: nothing changes
inline constexpr int kStackWrapped = 0x400;  // added to the address when the call stack wrapped

// Carries out a claimed word: its effect on registers, flags and call stack, and nextAddress.
// May write port lines, read a port reply and set runMode to SingleStep. A register digit
// outside the digit table throws OutOfLimits. `following` is the address after the current
// one (256 after FF): the loop knows it as a number; the short form works it out from the
// current address's text.
inline void execute(const DecodedWord& decoded, MachineState& state, Platform& platform, int following);
inline void execute(const DecodedWord& decoded, MachineState& state, Platform& platform) {
  execute(decoded, state, platform, followingAddress(state));
}

// The assembly text of a claimed word ("JUMP NZ,3F", "ADD s3,sF", ...); empty when unclaimed.
std::string instructionText(const InstructionWord& word);

// Key I: the forced interrupt (or its refusal), run after the key was read.
void forceInterrupt(MachineState& state, Platform& platform);

// OutOfLimits for the current word of the state, whose register digit is missing or no digit;
// its sentence names the address, the word and the digit.
[[noreturn]] void throwRegisterOutOfLimits(const MachineState& state);

// The step of a word whose register digits are known to be valid: changes registers, flags
// and call stack and returns the nextAddress, which the caller stores (the groups leave
// nextAddress alone, so a continuous run keeps it in a register).
template <Reach reach>
[[gnu::always_inline]] inline int perform(const DecodedWord& decoded, MachineState& state, Platform& platform,
                                          int following);

[[gnu::always_inline]] inline void execute(const DecodedWord& decoded, MachineState& state, Platform& platform,
                                           int following) {
  if (decoded.registerOutOfLimits) [[unlikely]]
    throwRegisterOutOfLimits(state);
  state.nextAddress = perform<Reach::Everything>(decoded, state, platform, following);
}

// A continuous run learns of a wrapped call stack from the step that wrapped it.
template <Reach reach>
[[gnu::always_inline]] inline int withStackMark(int next, const MachineState& state) {
  if constexpr (reach == Reach::Machine) return state.callStack.wrapped() ? next + kStackWrapped : next;
  return next;
}

// One switch over the operation: no virtual call, no allocation, no text built. Forced
// inline: the loop has one call site, and the call costs a measurable share of a step. Every
// operation has its case, so the jump needs no range check.
template <Reach reach>
inline int perform(const DecodedWord& decoded, MachineState& state, Platform& platform, int following) {
  constexpr bool kEverything = reach == Reach::Everything;
  MachineState& s = state;
  const DecodedWord& d = decoded;
  const ByteText k = d.operand;
  const int kValue = d.operandValue;
  switch (d.operation) {
    case Operation::Unclaimed:
      return kEverything ? state.nextAddress : kUnclaimedWord;
    case Operation::FullStepOnly:
      return kEverything ? state.nextAddress : kLeaveRun;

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
      return withStackMark<reach>(flow::call(d, s, true, following), s);
    case Operation::CallZ:
      return withStackMark<reach>(flow::call(d, s, flow::zeroHolds(s), following), s);
    case Operation::CallNZ:
      return withStackMark<reach>(flow::call(d, s, flow::notZeroHolds(s), following), s);
    case Operation::CallC:
      return withStackMark<reach>(flow::call(d, s, flow::carryHolds(s), following), s);
    case Operation::CallNC:
      return withStackMark<reach>(flow::call(d, s, flow::notCarryHolds(s), following), s);
    case Operation::Return:
      return withStackMark<reach>(flow::ret(s, true, following), s);
    case Operation::ReturnZ:
      return withStackMark<reach>(flow::ret(s, flow::zeroHolds(s), following), s);
    case Operation::ReturnNZ:
      return withStackMark<reach>(flow::ret(s, flow::notZeroHolds(s), following), s);
    case Operation::ReturnC:
      return withStackMark<reach>(flow::ret(s, flow::carryHolds(s), following), s);
    case Operation::ReturnNC:
      return withStackMark<reach>(flow::ret(s, flow::notCarryHolds(s), following), s);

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

    case Operation::OutputPort:
      if constexpr (kEverything) port::output(d, s, platform, k);
      return kEverything ? state.nextAddress : kLeaveRun;
    case Operation::OutputIndirect:
      if constexpr (kEverything) port::output(d, s, platform, s.registers[d.y]);
      return kEverything ? state.nextAddress : kLeaveRun;
    case Operation::InputPort:
      if constexpr (kEverything) port::input(d, s, platform, k);
      return kEverything ? state.nextAddress : kLeaveRun;
    case Operation::InputIndirect:
      if constexpr (kEverything) port::input(d, s, platform, s.registers[d.y]);
      return kEverything ? state.nextAddress : kLeaveRun;

    case Operation::EnableInterrupt:
      return interrupt::setEnabled(s, true, following);
    case Operation::DisableInterrupt:
      return interrupt::setEnabled(s, false, following);
    case Operation::ReturnInterruptEnable:
      return withStackMark<reach>(interrupt::returnFromInterrupt(s, true), s);
    case Operation::ReturnInterruptDisable:
      return withStackMark<reach>(interrupt::returnFromInterrupt(s, false), s);
  }
  __builtin_unreachable();  // every operation has its case; no range check before the jump
}

}  // namespace nuvradbg
