#pragma once
// The instruction groups, plugged into the execution loop as one table. A word is decoded
// once, when the program is loaded (ProgramMemory never changes afterwards); a step then
// executes the decoded form. The instruction text is built only when a step is shown.

#include <string>

#include "machine_state.h"
#include "platform.h"

namespace nuvradbg {

enum class Operation : std::uint8_t {
  Unclaimed,  // no group claims the word: the step changes nothing
};

// What the dispatch table makes of one word.
struct DecodedWord {
  Operation operation = Operation::Unclaimed;
};

// Offers the word to the groups in dispatch order; the first test that holds claims it.
DecodedWord decode(const InstructionWord& word);

// Carries out a claimed word: its effect on registers, flags and call stack, and nextAddress.
// May write port lines, read a port reply and set runMode to SingleStep. A register digit
// outside the digit table throws OutOfLimits.
void execute(const DecodedWord& decoded, MachineState& state, Platform& platform);

// The assembly text of a claimed word ("JUMP NZ,3F", "ADD s3,sF", ...).
std::string instructionText(const InstructionWord& word);

// Key I: the forced interrupt (or its refusal), run after the key was read.
void forceInterrupt(MachineState& state, Platform& platform);

}  // namespace nuvradbg
