#pragma once
// LOAD, AND, OR, XOR, ADD, ADDCY, SUB and SUBCY. The result goes to register X; LOAD changes
// no flag, the others set CARRY and ZERO. Both operands are read before anything is written,
// so X and Y may be the same register. Each operation returns the nextAddress (the caller
// stores it): `following`, the address after the current one.

#include "processor/decoded_word.h"
#include "processor/digit_lookup.h"
#include "processor/machine_state.h"
#include "processor/store_result.h"

namespace nuvra::data {

// LOAD copies the operand's text as it stands: no number is formed.
inline int load(const DecodedWord& decoded, MachineState& state, ByteText operand, int following) {
  state.registers[decoded.x] = operand;
  return following;
}

inline int valueOfX(const DecodedWord& decoded, const MachineState& state) {
  return lookup::byteValue(state.registers[decoded.x]);
}

inline int carryIn(const MachineState& state) { return state.carry == '1' ? 1 : 0; }

// The bit-string rule ("1" where both / either / exactly one of the eight-character strings
// has "1") gives exactly the bitwise operation on the two values, so the values are combined
// directly.
inline int logicAnd(const DecodedWord& decoded, MachineState& state, int b, int following) {
  return storeResult(decoded, state, valueOfX(decoded, state) & b, false, following);
}
inline int logicOr(const DecodedWord& decoded, MachineState& state, int b, int following) {
  return storeResult(decoded, state, valueOfX(decoded, state) | b, false, following);
}
inline int logicXor(const DecodedWord& decoded, MachineState& state, int b, int following) {
  return storeResult(decoded, state, valueOfX(decoded, state) ^ b, false, following);
}

// carry is the CARRY before the instruction (0 for ADD and SUB).
inline int add(const DecodedWord& decoded, MachineState& state, int b, int carry, int following) {
  const int sum = valueOfX(decoded, state) + b + carry;
  const bool overflow = sum > 255;
  return storeResult(decoded, state, overflow ? sum - 256 : sum, overflow, following);
}
inline int subtract(const DecodedWord& decoded, MachineState& state, int b, int borrow, int following) {
  const int difference = valueOfX(decoded, state) - b - borrow;
  const bool underflow = difference < 0;
  return storeResult(decoded, state, underflow ? difference + 256 : difference, underflow, following);
}

}  // namespace nuvra::data
