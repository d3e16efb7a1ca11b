#pragma once
// The execution loop on a platform: one session, fed from the platform's keyboard until the
// step of an X ends it. The waits (for a key, for a reply line) happen here, never inside the
// session; continuous execution runs in slices, each glancing at the platform's keyboard at
// every step, and the console text of each call is handed to the platform at once. The state
// the loop ends in is left in `state`, which is also the state it starts from. A FatalError of
// the session or the platform passes through, after the console text that came before it.

#include "debugger/machine/machine_state.h"
#include "debugger/machine/program_loader.h"
#include "debugger/platform/platform.h"

namespace nuvradbg {

void runExecutionLoop(const ProgramMemory& memory, MachineState& state, Platform& platform);

}  // namespace nuvradbg
