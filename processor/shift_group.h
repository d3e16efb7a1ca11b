#pragma once
// The ten shifts and rotates: register X moves by one place, the bit that leaves goes to
// CARRY, ZERO tells whether the result is 0. Each returns the nextAddress (the caller stores
// it): `following`, the address after the current one.

#include "processor/decoded_word.h"
#include "processor/digit_lookup.h"
#include "processor/machine_state.h"
#include "processor/store_result.h"

namespace nuvra::shift {

// What enters at the vacated end, given the old value v and the old CARRY c.
enum class Entry : std::uint8_t { Zero, One, Copy, Carry, Rotate };

// Right: bit 0 goes to CARRY; bit 7 receives 0, 1, the old bit 7, the old CARRY or bit 0.
inline int right(const DecodedWord& decoded, MachineState& state, Entry entry, int following) {
  const int v = lookup::byteValue(state.registers[decoded.x]);
  int top = 0;
  switch (entry) {
    case Entry::Zero:
      top = 0;
      break;
    case Entry::One:
      top = 1;
      break;
    case Entry::Copy:
      top = v >> 7;
      break;
    case Entry::Carry:
      top = state.carry == '1' ? 1 : 0;
      break;
    case Entry::Rotate:
      top = v & 1;
      break;
  }
  return storeResult(decoded, state, (v >> 1) | (top << 7), (v & 1) != 0, following);
}

// Left: bit 7 goes to CARRY; bit 0 receives 0, 1, the old bit 0, the old CARRY or bit 7.
inline int left(const DecodedWord& decoded, MachineState& state, Entry entry, int following) {
  const int v = lookup::byteValue(state.registers[decoded.x]);
  int bottom = 0;
  switch (entry) {
    case Entry::Zero:
      bottom = 0;
      break;
    case Entry::One:
      bottom = 1;
      break;
    case Entry::Copy:
      bottom = v & 1;
      break;
    case Entry::Carry:
      bottom = state.carry == '1' ? 1 : 0;
      break;
    case Entry::Rotate:
      bottom = v >> 7;
      break;
  }
  return storeResult(decoded, state, ((v << 1) & 0xFF) | bottom, (v >> 7) != 0, following);
}

}  // namespace nuvra::shift
