#include "instruction_set.h"

// No instruction group is plugged in yet: every word is unclaimed.

namespace nuvradbg {

DecodedWord decode(const InstructionWord&) { return {}; }

void execute(const DecodedWord&, MachineState&, Platform&) {}

std::string instructionText(const InstructionWord&) { return {}; }

void forceInterrupt(MachineState&, Platform&) {}

}  // namespace nuvradbg
