#pragma once
// The debugger's processor as the run loop drives it (run_loop.h), and as the trace and the
// waveform describe each step. The instruction texts of the 256 words are built once, when the
// run starts, so a traced step looks its text up instead of building it; a word that no group
// claims shows the text of the last one claimed, as the debugger shows it.
//
// Plain steps (no port, no warning, no break ahead) take the processor's fast path, the one
// the debugger's continuous execution takes, with every break address marked for it, so that a
// break costs the fast path nothing.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "processor/digit_lookup.h"
#include "processor/instruction_set.h"
#include "processor/interrupt_group.h"
#include "processor/processor.h"
#include "simulator/run/run_loop.h"
#include "simulator/run/step_record.h"

namespace nuvrasim {

class ProcessorMachine {
 public:
  ProcessorMachine(const nuvra::ProgramMemory& memory, const std::bitset<256>& breaks) : processor_(memory) {
    for (int address = 0; address < nuvra::kProgramWords; ++address)
      texts_[address] = nuvra::instructionText(memory[address]);
    processor_.setBreaks(breaks);
  }

  int address() const { return nuvra::lookup::byteValue(processor_.state().currentAddress); }

  PortStep execute() {
    const int at = address();
    input_ = processor_.execute();
    if (!texts_[at].empty()) shownText_ = &texts_[at];
    switch (input_.kind) {
      case nuvra::PortOperation::Kind::None:
        return {};
      case nuvra::PortOperation::Kind::Output:
        return {PortDirection::Out, input_.port, input_.value};
      case nuvra::PortOperation::Kind::Input:
        break;
    }
    return {PortDirection::In, input_.port, {}};
  }
  void completeInput(const PortStep&, ByteText value) { processor_.completeInput(input_, value); }
  bool forceInterrupt() { return nuvra::forceInterrupt(processor_.state()); }
  StepWarnings advance() { return processor_.advance(); }

  // At most `budget` plain steps from a finished step on; see HasPlainSteps in run_loop.h. A
  // step the processor leaves pending is carried out, and its end is the general one's.
  PlainRun runPlainSteps(std::uint64_t budget) {
    const nuvra::PlainRun run = processor_.runPlainSteps(budget);
    if (run.lastAddress >= 0) shownText_ = &texts_[run.lastAddress];
    if (!run.stepPending()) return {run.steps, false};
    return {run.steps - 1, true};
  }

  // The executed step as the debugger shows it, once it has run and before the address moves.
  void describe(StepRecord& record) const {
    const nuvra::MachineState& state = processor_.state();
    record.word = state.instruction.text();
    record.text = shownText_ != nullptr ? std::string_view(*shownText_) : std::string_view();
    record.registers = &state.registers;
    record.carry = state.carry;
    record.zero = state.zero;
    record.interruptEnabled = state.interruptEnabled;
    record.stackPointer = state.callStack.stackPointer();
  }

 private:
  nuvra::Processor processor_;
  std::array<std::string, nuvra::kProgramWords> texts_;
  const std::string* shownText_ = nullptr;  // the last claimed word's text
  nuvra::PortOperation input_;              // the step's port operation, for completeInput
};

}  // namespace nuvrasim
