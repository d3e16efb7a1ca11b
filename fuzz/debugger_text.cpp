/*
 * Calls the debugger's own decoder, so there is no second copy to drift from it.
 */
#include "debugger_text.h"

#include "instruction_set.h"
#include "machine_state.h"

namespace nuvra_fuzz {

std::string debuggerText(std::string_view word) {
  return nuvradbg::instructionText(nuvradbg::InstructionWord::from(word));
}

}  // namespace nuvra_fuzz
