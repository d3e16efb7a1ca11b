#pragma once
// What a step shows: the full step display in SingleStep mode, the progress dot in Continuous
// mode, and the headline that an INPUT step also prints before its prompt. Text is appended to
// the console text of the caller.

#include <string>

#include "processor/machine_state.h"

namespace nuvradbg {

inline constexpr int kStepsPerDot = 1000;

// "ADDRESS = aa    INSTRUCTION = wwww    text".
std::string stepHeadline(const nuvra::MachineState& state);

// The eight lines of a shown step: the state after the instruction, at its own address. With a
// source row (--symbols), its line follows the headline.
void appendStepDisplay(const nuvra::MachineState& state, std::string& console, const std::string* sourceRow = nullptr);

// The line of a source row under a headline: four blanks and the row as the listing has it;
// nothing without a row.
void appendSourceRow(const std::string* sourceRow, std::string& console);

// A step in Continuous mode is only counted; every 1000th writes a dot on the current line.
// True when it wrote one.
inline bool countStep(nuvra::MachineState& state, std::string& console) {
  if (++state.dotCount < kStepsPerDot) [[likely]]
    return false;
  state.dotCount = 0;
  console += '.';
  return true;
}

}  // namespace nuvradbg
