#pragma once
// ENABLE INTERRUPT, DISABLE INTERRUPT and RETURNI ENABLE / DISABLE, and the forced interrupt of
// key I. Each instruction returns the nextAddress (the caller stores it); `following` is the
// address after the current one.

#include "processor/decoded_word.h"
#include "processor/digit_lookup.h"
#include "processor/machine_state.h"

namespace nuvra::interrupt {

inline int setEnabled(MachineState& state, bool enabled, int following) {
  state.interruptEnabled = lookup::flagText(enabled);
  return following;
}

// Back to the address that was next when the interrupt was taken (used as it stands), with
// the flags the interrupt saved; no check that an interrupt was taken.
inline int returnFromInterrupt(MachineState& state, bool enable) {
  const int next = state.callStack.pop();
  state.carry = state.savedCarry;
  state.zero = state.savedZero;
  state.interruptEnabled = lookup::flagText(enable);
  return next;
}

}  // namespace nuvra::interrupt

namespace nuvra {

// Key I, after the step's instruction and before the address moves on. Taken only when
// INTERRUPT_ENABLED is 1: CARRY and ZERO are saved, interrupts forbidden, nextAddress pushed and
// FF made the next address. Either way continuous execution ends. True when it was taken.
bool forceInterrupt(MachineState& state);

}  // namespace nuvra
