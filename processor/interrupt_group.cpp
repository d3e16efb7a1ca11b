#include "processor/interrupt_group.h"

namespace nuvra {
namespace {

constexpr int kInterruptAddress = 0xFF;

}  // namespace

bool forceInterrupt(MachineState& state) {
  state.runMode = RunMode::SingleStep;
  if (state.interruptEnabled == '0') return false;
  state.savedCarry = state.carry;
  state.savedZero = state.zero;
  state.interruptEnabled = '0';
  state.callStack.push(state.nextAddress);
  state.nextAddress = kInterruptAddress;
  return true;
}

}  // namespace nuvra
