#pragma once
// What a step shows: the full step display in SingleStep mode, the progress dot in Continuous
// mode, and the headline that an INPUT step also prints before its prompt.

#include <string>

#include "machine_state.h"
#include "platform.h"

namespace nuvradbg {

inline constexpr int kStepsPerDot = 1000;

// "ADDRESS = aa    INSTRUCTION = wwww    text".
std::string stepHeadline(const MachineState& state);

// The eight lines of a shown step: the state after the instruction, at its own address.
void showStep(const MachineState& state, Platform& platform);

// A step in Continuous mode is only counted; every 1000th writes a dot on the current line.
// Inline because it runs on every continuous step.
inline void countStep(MachineState& state, Platform& platform) {
  if (++state.dotCount == kStepsPerDot) [[unlikely]] {
    state.dotCount = 0;
    platform.write(".");
  }
}

}  // namespace nuvradbg
