#pragma once
// The execution loop: one step after another from the given state until a step's key is X.
// A step fetches the word at the current address, executes it when a group claims it, shows
// or counts the step, reads and acts on the key, advances (warning when the program counter
// wraps) and reports call stack wraps. A FatalError of an instruction passes through.

#include "machine_state.h"
#include "platform.h"
#include "program_loader.h"

namespace nuvradbg {

void runExecutionLoop(const ProgramMemory& memory, MachineState& state, Platform& platform);

}  // namespace nuvradbg
