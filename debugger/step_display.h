#pragma once
// What a step shows: the full step display in SingleStep mode, the progress dot in Continuous
// mode, and the headline that an INPUT step also prints before its prompt.

#include <string>

#include "machine_state.h"
#include "platform.h"

namespace nuvradbg {

// "ADDRESS = aa    INSTRUCTION = wwww    text".
std::string stepHeadline(const MachineState& state);

}  // namespace nuvradbg
