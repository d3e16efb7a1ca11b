#pragma once
// The processor with its program: the 256 words, decoded once, and the machine state. It knows
// no console and no keyboard; a step is three calls, and a caller without keys (a batch run)
// needs nothing more:
//
//   const PortOperation port = processor.execute();  // the word at the current address
//   if (port.kind == PortOperation::Kind::Input) processor.completeInput(port, valueFor(port.port));
//   const StepWarnings warnings = processor.advance();  // on to nextAddress
//
// A debugger session shows or counts the step and reads its key between execute and advance.

#include <array>
#include <cstdint>
#include <string_view>

#include "processor/decoded_word.h"
#include "processor/machine_state.h"
#include "processor/port_group.h"
#include "processor/program_loader.h"

namespace nuvra {

// What the end of a step reports: each ends continuous execution.
struct StepWarnings {
  bool counterRolledOver = false;  // nextAddress was the address after FF: execution goes on at 00
  bool stackRolledOver = false;    // a push filled the call stack and its pointer wrapped to slot 0
  bool stackRolledUnder = false;   // a pop from slot 0 wrapped the pointer to slot 15
  bool any() const { return counterRolledOver || stackRolledOver || stackRolledUnder; }
};

// The debugger's line for each warning; a step that gives several reports them in this order.
inline constexpr std::string_view kCounterRolledOverText = "The program address counter has rolled over";
inline constexpr std::string_view kStackRolledOverText = "Stack has become full and has rolled over";
inline constexpr std::string_view kStackRolledUnderText = "Stack has rolled under";

// A word as the fast path of a continuous run executes it, with the address it goes on at
// (its own for an unclaimed word, which changes nothing and runs again). Eight bytes, so a step
// finds its word by a shift. Two kinds of word are marked to take the general path
// (FullStepOnly): one whose register digit fails (execute reports it), and a claimed word at FF,
// after which the program counter rolls over; so every other word's address fits in a byte.
struct alignas(8) RunnableWord {
  DecodedWord decoded;
  std::uint8_t following = 0;
};
using RunnableProgram = std::array<RunnableWord, kProgramWords>;

class Processor {
 public:
  // The state to start from: the initial one, or one kept from an earlier run.
  explicit Processor(const ProgramMemory& memory, const MachineState& state = MachineState{});

  const MachineState& state() const { return state_; }
  MachineState& state() { return state_; }
  const ProgramMemory& memory() const { return memory_; }
  // The copy of the program that the fast path of a continuous run executes with perform.
  const RunnableProgram& runnable() const { return runnable_; }

  // Fetches the word at the current address into `instruction` and carries it out when a group
  // claims it; see execute in instruction_set.h.
  PortOperation execute();
  // The value read by the INPUT that execute handed out.
  void completeInput(const PortOperation& input, ByteText value) { nuvra::completeInput(input, value, state_); }
  // The end of a step: nextAddress becomes the current address (256 becomes 00, and stays in
  // nextAddress), the call stack's marks are reported and cleared, and any warning ends
  // continuous execution. A nextAddress beyond 256 throws OutOfLimits.
  StepWarnings advance();

 private:
  ProgramMemory memory_;
  std::array<DecodedWord, kProgramWords> decoded_;
  RunnableProgram runnable_;
  MachineState state_;
};

}  // namespace nuvra
