/*
 * Takes or refuses a forced interrupt and, either way, leaves the debugger in single step.
 */
#include <string_view>

#include "instruction_set.h"

namespace nuvradbg {
namespace {

constexpr std::string_view kNotPossible = "**** Interrupt not possible ****";
constexpr std::string_view kActive = "**** ACTIVE INTERRUPT  ****";
constexpr int kInterruptAddress = 0xFF;

}  // namespace

void forceInterrupt(MachineState& state, Platform& platform) {
  platform.writeLine("");
  platform.writeLine("");
  if (state.interruptEnabled == '0') {
    platform.writeLine(kNotPossible);
  } else {
    platform.writeLine(kActive);
    // There is one saved pair, so interrupts go off below before another could overwrite it.
    state.savedCarry = state.carry;
    state.savedZero = state.zero;
    state.interruptEnabled = '0';
    // Pushed before nextAddress is replaced, since RETURNI resumes here.
    state.callStack.push(state.nextAddress);
    state.nextAddress = kInterruptAddress;
  }
  state.runMode = RunMode::SingleStep;
}

}  // namespace nuvradbg
