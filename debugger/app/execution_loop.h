#pragma once
// The execution loop on a platform: one session, fed from the platform's keyboard until the
// step of an X ends it. The waits (for a key, for a reply line) happen here, never inside the
// session; continuous execution runs in slices, each glancing at the platform's keyboard at
// every step, and the console text of each call is handed to the platform at once. The state
// the loop ends in is left in `state`, which is also the state it starts from. A FatalError of
// the session or the platform passes through, after the console text that came before it.

#include <bitset>

#include "debugger/platform/platform.h"
#include "processor/listing_symbols.h"
#include "processor/machine_state.h"
#include "processor/program_loader.h"

namespace nuvradbg {

// What --break and --symbols give the session; none by default.
struct DebugAids {
  std::bitset<256> breakpoints;
  const nuvra::ProgramSymbols* symbols = nullptr;  // labels of breakpoints, and source rows when shown
  bool showSourceRows = false;
};

void runExecutionLoop(const nuvra::ProgramMemory& memory, nuvra::MachineState& state, Platform& platform,
                      const DebugAids& aids = {});

}  // namespace nuvradbg
