#pragma once
// JUMP, CALL and RETURN, unconditional and with the conditions Z, NZ, C and NC. Flow
// instructions change only nextAddress and the call stack, never registers or flags.

#include "decoded_word.h"
#include "digit_lookup.h"
#include "machine_state.h"

namespace nuvradbg::flow {

inline bool zeroHolds(const MachineState& state) { return state.zero == '1'; }
inline bool notZeroHolds(const MachineState& state) { return state.zero == '0'; }
inline bool carryHolds(const MachineState& state) { return state.carry == '1'; }
inline bool notCarryHolds(const MachineState& state) { return state.carry == '0'; }

// The target is the word's last two characters, valued once at load.
inline void jump(const DecodedWord& decoded, MachineState& state, bool taken) {
  state.nextAddress = taken ? decoded.operandValue : followingAddress(state);
}

// The return address is kept as a number, so a CALL at FF pushes 256.
inline void call(const DecodedWord& decoded, MachineState& state, bool taken) {
  const int following = followingAddress(state);
  if (!taken) {
    state.nextAddress = following;
    return;
  }
  state.nextAddress = decoded.operandValue;
  state.callStack.push(following);
}

inline void ret(MachineState& state, bool taken) {
  state.nextAddress = taken ? state.callStack.pop() : followingAddress(state);
}

}  // namespace nuvradbg::flow
