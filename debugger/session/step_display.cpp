#include "debugger/session/step_display.h"

#include "processor/instruction_set.h"

namespace nuvradbg {
namespace {

// "s0=00  s1=00 ... s7=00": eight registers from `first`, two blanks between the groups.
void appendRegisterLine(std::string& text, const nuvra::MachineState& state, int first) {
  for (int r = first; r < first + 8; ++r) {
    if (r != first) text += "  ";
    text += 's';
    text += nuvra::kHexDigits[r];
    text += '=';
    text.append(state.registers[r].data(), state.registers[r].size());
  }
  text += '\n';
}

}  // namespace

std::string stepHeadline(const nuvra::MachineState& state) {
  std::string line = "ADDRESS = ";
  line.append(state.currentAddress.data(), state.currentAddress.size());
  line += "    INSTRUCTION = ";
  line += state.instruction.text();
  line += "    ";
  line += nuvra::instructionText(state.textWord);
  return line;
}

void appendSourceRow(const std::string* sourceRow, std::string& console) {
  if (sourceRow == nullptr) return;
  console += "    ";
  console += *sourceRow;
  console += '\n';
}

void appendStepDisplay(const nuvra::MachineState& state, std::string& console, const std::string* sourceRow) {
  console += "\n\n";
  console += stepHeadline(state);
  console += '\n';
  appendSourceRow(sourceRow, console);
  console += '\n';
  appendRegisterLine(console, state, 0);
  appendRegisterLine(console, state, 8);
  console += "\nCARRY = ";
  console += state.carry;
  console += "  ZERO = ";
  console += state.zero;
  console += "  INTERRUPT_ENABLED = ";
  console += state.interruptEnabled;
  console += '\n';
}

}  // namespace nuvradbg
