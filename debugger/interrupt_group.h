#pragma once
// ENABLE INTERRUPT, DISABLE INTERRUPT and RETURNI ENABLE / DISABLE. The forced interrupt of
// key I (forceInterrupt) lives in interrupt_group.cpp. Each instruction returns the
// nextAddress (the caller stores it); `following` is the address after the current one.

#include "decoded_word.h"
#include "digit_lookup.h"
#include "machine_state.h"

namespace nuvradbg::interrupt {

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

}  // namespace nuvradbg::interrupt
