/*
 * Formats a step as one string and hands it to the platform in a single write. The state is only
 * read, and showStep supplies the line ends around the headline, which has none of its own.
 */
#include "step_display.h"

#include "instruction_set.h"

namespace nuvradbg {
namespace {

// "s0=00  s1=00 ... s7=00": eight registers from `first`, two blanks between the groups.
void appendRegisterLine(std::string& text, const MachineState& state, int first) {
  for (int r = first; r < first + 8; ++r) {
    if (r != first) text += "  ";
    text += 's';
    // With first at 8, r runs from 8 to 15, so this table must hold a digit for each of sixteen
    // registers.
    text += kHexDigits[r];
    text += '=';
    text.append(state.registers[r].data(), state.registers[r].size());
  }
  text += '\n';
}

}  // namespace

std::string stepHeadline(const MachineState& state) {
  std::string line = "ADDRESS = ";
  line.append(state.currentAddress.data(), state.currentAddress.size());
  line += "    INSTRUCTION = ";
  line += state.instruction.text();
  line += "    ";
  line += instructionText(state.textWord);
  return line;
}

void showStep(const MachineState& state, Platform& platform) {
  std::string text = "\n\n";
  text += stepHeadline(state);
  text += "\n\n";
  appendRegisterLine(text, state, 0);
  appendRegisterLine(text, state, 8);
  text += "\nCARRY = ";
  text += state.carry;
  text += "  ZERO = ";
  text += state.zero;
  text += "  INTERRUPT_ENABLED = ";
  text += state.interruptEnabled;
  text += '\n';
  platform.write(text);
}

}  // namespace nuvradbg
