#include "step_display.h"

#include "instruction_set.h"

namespace nuvradbg {

std::string stepHeadline(const MachineState& state) {
  std::string line = "ADDRESS = ";
  line.append(state.currentAddress.data(), state.currentAddress.size());
  line += "    INSTRUCTION = ";
  line += state.instruction.text();
  line += "    ";
  line += instructionText(state.textWord);
  return line;
}

}  // namespace nuvradbg
