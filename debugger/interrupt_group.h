#pragma once
// ENABLE INTERRUPT, DISABLE INTERRUPT and RETURNI ENABLE / DISABLE. The forced interrupt of
// key I (forceInterrupt) lives in interrupt_group.cpp.

#include "decoded_word.h"
#include "digit_lookup.h"
#include "machine_state.h"

namespace nuvradbg::interrupt {

inline void setEnabled(MachineState& state, bool enabled) {
  state.interruptEnabled = lookup::flagText(enabled);
  state.nextAddress = followingAddress(state);
}

// Back to the address that was next when the interrupt was taken (used as it stands), with
// the flags the interrupt saved; no check that an interrupt was taken.
inline void returnFromInterrupt(MachineState& state, bool enable) {
  state.nextAddress = state.callStack.pop();
  state.carry = state.savedCarry;
  state.zero = state.savedZero;
  state.interruptEnabled = lookup::flagText(enable);
}

}  // namespace nuvradbg::interrupt
