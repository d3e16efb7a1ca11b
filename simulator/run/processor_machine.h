#pragma once
// The debugger's processor as the run loop drives it (run_loop.h), and as the trace and the
// waveform describe each step. The instruction texts of the 256 words are built once, when the
// run starts, so a traced step looks its text up instead of building it; a word that no group
// claims shows the text of the last one claimed, as the debugger shows it.
//
// Plain steps (no port, no warning, no break ahead) take the fast path of the debugger's
// continuous execution: the processor's runnable copy of the program, with every break
// address marked for the general step, so that a break costs the fast path nothing.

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
  ProcessorMachine(const nuvra::ProgramMemory& memory, const std::bitset<256>& breaks)
      : processor_(memory), plain_(processor_.runnable()) {
    for (int address = 0; address < nuvra::kProgramWords; ++address) {
      texts_[address] = nuvra::instructionText(memory[address]);
      if (breaks[static_cast<std::size_t>(address)]) plain_[address].decoded.operation = nuvra::Operation::FullStepOnly;
    }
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

  // At most `budget` plain steps from a finished step on; see HasPlainSteps in run_loop.h. The
  // address and the count stay in registers; the state is written when the loop leaves.
  PlainRun runPlainSteps(std::uint64_t budget) {
    nuvra::MachineState& s = processor_.state();
    std::size_t pc = nuvra::lookup::byteValue(s.currentAddress);
    if (budget == 0 || s.callStack.wrapped() || s.nextAddress != static_cast<int>(pc)) return {};
    const nuvra::RunnableWord* const program = plain_.data();
    std::size_t last = nuvra::kProgramWords;  // the last plain step; none yet
    int next = 0;
    int attention = 0;
    std::uint64_t left = budget;
    for (;;) {
      const nuvra::RunnableWord& word = program[pc];
      next = nuvra::perform(word.decoded, s, word.following, attention);
      if (attention != 0) [[unlikely]]
        break;
      last = pc;
      pc = static_cast<std::size_t>(next);
      if (--left == 0) [[unlikely]]
        break;
    }
    const nuvra::ProgramMemory& memory = processor_.memory();
    if (last < nuvra::kProgramWords) {
      s.instruction = s.textWord = memory[last];
      s.currentAddress = nuvra::lookup::addressText(static_cast<int>(pc));
      s.nextAddress = static_cast<int>(pc);
      shownText_ = &texts_[last];
    }
    PlainRun run{budget - left, false};
    if (attention & nuvra::kStepEnd) {
      // Carried out, and its end (a wrapped stack, the address after FF) is the general one's.
      s.instruction = s.textWord = memory[pc];
      s.nextAddress = next;
      shownText_ = &texts_[pc];
      run.stepCarriedOut = true;
    }
    return run;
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
  nuvra::RunnableProgram plain_;  // the processor's, with the break addresses marked
  std::array<std::string, nuvra::kProgramWords> texts_;
  const std::string* shownText_ = nullptr;  // the last claimed word's text
  nuvra::PortOperation input_;              // the step's port operation, for completeInput
};

}  // namespace nuvrasim
