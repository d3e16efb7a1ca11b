#pragma once
// The processor as the run loop drives it (run_loop.h), and as the trace and the
// waveform describe each step. The instruction texts of the 256 words are built once, when the
// run starts, so a traced step looks its text up instead of building it; a word that no group
// claims shows the text of the last one claimed, as the debugger shows it.
//
// Plain steps (no port, no warning, no break ahead) take the processor's fast path, the one the
// debugger's continuous execution takes, with every break address marked for it, so that a
// break costs the fast path nothing.
//
// With a StepRecorder (coverage, profiles) every step is reported to it: plain steps then run
// in a loop of their own here, over the processor's runnable words, that reports each step as
// it is carried out.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "processor/digit_lookup.h"
#include "processor/instruction_set.h"
#include "processor/interrupt_group.h"
#include "processor/processor.h"
#include "simulator/run/flow_word.h"
#include "simulator/run/run_loop.h"
#include "simulator/run/step_record.h"
#include "simulator/run/step_recorder.h"

namespace nuvrasim {

class ProcessorMachine {
 public:
  ProcessorMachine(const nuvra::ProgramMemory& memory, const std::bitset<256>& breaks) : processor_(memory) {
    for (int address = 0; address < nuvra::kProgramWords; ++address)
      texts_[address] = nuvra::instructionText(memory[address]);
    processor_.setBreaks(breaks);
  }

  // Every step from now on reported to `recorder`, which must outlive the run; null for none.
  // Whether a step went to its target is where it went, but for a conditional JUMP to the
  // following address, which goes there either way: such a word takes the general step, which
  // reads its condition.
  void record(StepRecorder* recorder) {
    recorder_ = recorder;
    if (recorder == nullptr) return;
    recordedPlain_ = processor_.runnable();
    for (int address = 0; address < nuvra::kProgramWords; ++address) {
      nuvra::DecodedWord& decoded = recordedPlain_[address].decoded;
      const FlowWord flow = flowOf(decoded.operation);
      if (flow.kind != FlowKind::Jump || !flow.conditional() || decoded.operandValue != address + 1) continue;
      jumpsToFollowing_[static_cast<std::size_t>(address)] = flow;
      decoded.operation = nuvra::Operation::FullStepOnly;
    }
  }

  int address() const { return nuvra::lookup::byteValue(processor_.state().currentAddress); }

  PortStep execute() {
    const int at = address();
    const nuvra::MachineState& s = processor_.state();
    Unrecorded step;
    FlowCondition condition = FlowCondition::Always;
    char zero = '0';
    char carry = '0';
    if (recorder_ != nullptr) [[unlikely]] {
      step.address = at;
      step.stackPointer = s.callStack.stackPointer();
      condition = jumpsToFollowing_[static_cast<std::size_t>(at)].condition;
      zero = s.zero;
      carry = s.carry;
    }
    input_ = processor_.execute();
    if (step.address >= 0) [[unlikely]]
      step.toTarget =
          condition != FlowCondition::Always ? conditionHolds(condition, zero, carry) : s.nextAddress != at + 1;
    unrecorded_ = step;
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
  bool forceInterrupt() {
    recordStep();
    const bool taken = nuvra::forceInterrupt(processor_.state());
    if (taken && recorder_ != nullptr) recorder_->interruptTaken(lastAddress_);
    return taken;
  }
  StepWarnings advance() {
    recordStep();
    return processor_.advance();
  }

  // At most `budget` plain steps from a finished step on; see HasPlainSteps in run_loop.h. A
  // step the processor leaves pending is carried out, and its end is the general one's.
  PlainStepsTaken runPlainSteps(std::uint64_t budget) {
    if (recorder_ != nullptr) [[unlikely]]
      return recordedPlainSteps(budget);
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
  // A step of the general path that has run and is yet to be reported: its end (the forced
  // interrupt, the move on) comes in later calls.
  struct Unrecorded {
    int address = -1;  // -1: none
    bool toTarget = false;
    int stackPointer = 0;
  };

  void recordStep() {
    if (unrecorded_.address < 0) [[likely]]
      return;
    const int pointer = processor_.state().callStack.stackPointer();
    recorder_->step(unrecorded_.address, unrecorded_.toTarget, stackMoveOf(unrecorded_.stackPointer, pointer));
    lastAddress_ = unrecorded_.address;
    unrecorded_.address = -1;
  }

  // Plain steps, each reported to the recorder as it is carried out; out of line, away from the
  // processor's fast path.
  [[gnu::noinline]] PlainStepsTaken recordedPlainSteps(std::uint64_t budget) {
    nuvra::MachineState& s = processor_.state();
    std::size_t pc = nuvra::lookup::byteValue(s.currentAddress);
    if (budget == 0 || s.callStack.wrapped() || s.nextAddress != static_cast<int>(pc)) return {};
    const nuvra::RunnableWord* const program = recordedPlain_.data();
    std::size_t last = nuvra::kProgramWords;  // the last plain step; none yet
    int next = 0;
    int attention = 0;
    std::uint64_t left = budget;
    // Recording: the count stays in `left`, the stack pointer in a register; only a step that
    // moves the stack tells the recorder more than its run.
    StepRecorder* const recorder = recorder_;
    const std::uint64_t counted = recorder->steps();
    int pointer = s.callStack.stackPointer();
    for (;;) {
      const nuvra::RunnableWord& word = program[pc];
      next = nuvra::perform(word.decoded, s, word.following, attention);
      if (attention != 0) [[unlikely]]
        break;
      recorder->countRun(static_cast<int>(pc), next != word.following);
      const int moved = s.callStack.stackPointer();
      if (moved != pointer) [[unlikely]] {
        recorder->setSteps(counted + (budget - left) + 1);
        recorder->stackMoved(static_cast<int>(pc), stackMoveOf(pointer, moved));
        pointer = moved;
      }
      last = pc;
      pc = static_cast<std::size_t>(next);
      if (--left == 0) [[unlikely]]
        break;
    }
    recorder->setSteps(counted + (budget - left));
    const nuvra::ProgramMemory& memory = processor_.memory();
    if (last < nuvra::kProgramWords) {
      s.instruction = s.textWord = memory[last];
      s.currentAddress = nuvra::lookup::byteText(static_cast<int>(pc));
      s.nextAddress = static_cast<int>(pc);
      shownText_ = &texts_[last];
    }
    PlainStepsTaken run{budget - left, false};
    if (attention & nuvra::kStepEnd) {
      // Carried out, and its end (a wrapped stack, the address after FF) is the general one's.
      s.instruction = s.textWord = memory[pc];
      s.nextAddress = next;
      shownText_ = &texts_[pc];
      run.stepCarriedOut = true;
      // Its end comes on the general path, which reports the step.
      unrecorded_ = {static_cast<int>(pc), next != program[pc].following, pointer};
    }
    return run;
  }

  nuvra::Processor processor_;
  nuvra::RunnableProgram recordedPlain_{};  // the processor's, and the conditional JUMPs to the following address
  std::array<FlowWord, nuvra::kProgramWords> jumpsToFollowing_{};  // those JUMPs; Always elsewhere
  std::array<std::string, nuvra::kProgramWords> texts_;
  const std::string* shownText_ = nullptr;  // the last claimed word's text
  nuvra::PortOperation input_;              // the step's port operation, for completeInput
  StepRecorder* recorder_ = nullptr;
  Unrecorded unrecorded_;
  int lastAddress_ = 0;  // of the last step of the general path reported, after which an interrupt comes
};

}  // namespace nuvrasim
