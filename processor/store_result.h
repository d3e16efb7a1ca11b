#pragma once
// Where an arithmetic, logic or shift result goes: its two digits to register X, CARRY as
// given, ZERO set for a result of 0. Returns `following`, the nextAddress its caller stores.

#include "processor/decoded_word.h"
#include "processor/digit_lookup.h"
#include "processor/machine_state.h"

namespace nuvra {

// `result` is 0 to 255.
inline int storeResult(const DecodedWord& decoded, MachineState& state, int result, bool carry, int following) {
  state.registers[decoded.x] = lookup::byteText(result);
  state.carry = lookup::flagText(carry);
  state.zero = lookup::flagText(result == 0);
  return following;
}

}  // namespace nuvra
