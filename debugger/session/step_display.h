#pragma once
// What a step shows: the full step display in SingleStep mode, the progress dot in Continuous
// mode, and the headline that an INPUT step also prints before its prompt. Text is appended to
// the console text of the caller.

#include <string>

#include "debugger/machine/machine_state.h"

namespace nuvradbg {

inline constexpr int kStepsPerDot = 1000;

// "ADDRESS = aa    INSTRUCTION = wwww    text".
std::string stepHeadline(const MachineState& state);

// The eight lines of a shown step: the state after the instruction, at its own address.
void appendStepDisplay(const MachineState& state, std::string& console);

// A step in Continuous mode is only counted; every 1000th writes a dot on the current line.
// True when it wrote one.
inline bool countStep(MachineState& state, std::string& console) {
  if (++state.dotCount < kStepsPerDot) [[likely]]
    return false;
  state.dotCount = 0;
  console += '.';
  return true;
}

}  // namespace nuvradbg
