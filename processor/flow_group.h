#pragma once
// JUMP, CALL and RETURN, unconditional and with the conditions Z, NZ, C and NC. Flow
// instructions change only nextAddress and the call stack, never registers or flags. Each
// returns the nextAddress (the caller stores it); `following` is the address after the
// current one.

#include "processor/decoded_word.h"
#include "processor/digit_lookup.h"
#include "processor/machine_state.h"

namespace nuvra::flow {

inline bool zeroHolds(const MachineState& state) { return state.zero == '1'; }
inline bool notZeroHolds(const MachineState& state) { return state.zero == '0'; }
inline bool carryHolds(const MachineState& state) { return state.carry == '1'; }
inline bool notCarryHolds(const MachineState& state) { return state.carry == '0'; }

// The target is the word's last two characters, valued once at load.
inline int jump(const DecodedWord& decoded, bool taken, int following) {
  return taken ? decoded.operandValue : following;
}

// The return address is kept as a number, so a CALL at FF pushes 256.
inline int call(const DecodedWord& decoded, MachineState& state, bool taken, int following) {
  if (!taken) return following;
  state.callStack.push(following);
  return decoded.operandValue;
}

inline int ret(MachineState& state, bool taken, int following) { return taken ? state.callStack.pop() : following; }

}  // namespace nuvra::flow
