#include "processor/debug_session.h"

#include <algorithm>
#include <utility>

#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"
#include "processor/digit_lookup.h"
#include "processor/interrupt_group.h"

namespace nuvra {
namespace {

std::size_t portIndex(ByteText port) { return static_cast<std::size_t>(lookup::byteValue(port)); }

std::optional<ByteText> twoHexDigits(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  const ByteText upper{upperCase(text[0]), upperCase(text[1])};
  if (!isHexDigit(upper[0]) || !isHexDigit(upper[1])) return std::nullopt;
  return upper;
}

std::string noInputText(ByteText port) { return "no value left for port " + std::string(port.data(), port.size()); }

}  // namespace

DebugSession::DebugSession(const ProgramMemory& words, SourceMap sourceMap)
    : processor_(words), sourceMap_(std::move(sourceMap)) {}

int DebugSession::address() const { return lookup::byteValue(processor_.state().currentAddress); }

void DebugSession::addInputs(ByteText port, const std::vector<ByteText>& values) {
  std::vector<ByteText>& queue = inputs_[portIndex(port)];
  queue.insert(queue.end(), values.begin(), values.end());
}

std::vector<ByteText> DebugSession::waitingInputs(ByteText port) const {
  const std::size_t index = portIndex(port);
  return {inputs_[index].begin() + static_cast<std::ptrdiff_t>(inputsTaken_[index]), inputs_[index].end()};
}

std::optional<ByteText> DebugSession::lastOutput(ByteText port) const { return outputs_[portIndex(port)]; }

std::vector<int> DebugSession::portsInUse() const {
  std::vector<int> ports;
  for (std::size_t port = 0; port < outputs_.size(); ++port)
    if (outputs_[port] || !inputs_[port].empty()) ports.push_back(static_cast<int>(port));
  return ports;
}

std::vector<PortEvent> DebugSession::takePortEvents() { return std::exchange(portEvents_, {}); }

std::vector<std::string> DebugSession::takeWarnings() { return std::exchange(warnings_, {}); }

void DebugSession::scheduleInterrupts(std::vector<std::uint64_t> afterSteps) {
  std::sort(afterSteps.begin(), afterSteps.end());
  interruptSteps_ = std::move(afterSteps);
  nextInterrupt_ = 0;
  while (nextInterrupt_ < interruptSteps_.size() && interruptSteps_[nextInterrupt_] <= steps_) ++nextInterrupt_;
}

bool DebugSession::setRegister(int index, std::string_view value) {
  const std::optional<ByteText> digits = twoHexDigits(value);
  if (!digits || index < 0 || index > 15) return false;
  processor_.state().registers[static_cast<std::size_t>(index)] = *digits;
  return true;
}

bool DebugSession::setFlag(Flag flag, std::string_view value) {
  if (value != "0" && value != "1") return false;
  MachineState& state = processor_.state();
  char& target = flag == Flag::Carry ? state.carry : flag == Flag::Zero ? state.zero : state.interruptEnabled;
  target = value[0];
  return true;
}

void DebugSession::start(Motion motion, bool breakHere, int target) {
  motion_ = motion;
  running_ = !ended_;
  checkBreakHere_ = breakHere;
  pauseAsked_ = false;
  overCall_ = false;
  target_ = target & 0xFF;
  returnDepth_ = depth_.depth();
  if (motion == Motion::StepOut && returnDepth_ == 0) motion_ = Motion::Continue;
}

DebugSession::StepResult DebugSession::step(Stop& stop) {
  MachineState& state = processor_.state();
  const std::uint64_t depthBefore = depth_.depth();
  const int from = address();
  int pointer = state.callStack.stackPointer();
  const PortOperation port = processor_.execute();
  if (port.kind == PortOperation::Kind::Input) {
    const std::size_t index = portIndex(port.port);
    if (inputsTaken_[index] == inputs_[index].size()) {
      stop.text = noInputText(port.port);
      if (waitingForInput_) {
        ended_ = true;
        return StepResult::Ended;
      }
      waitingForInput_ = true;
      return StepResult::NoInput;  // the INPUT changes nothing until its value comes
    }
    const ByteText value = inputs_[index][inputsTaken_[index]++];
    processor_.completeInput(port, value);
    portEvents_.push_back({false, port.port, value});
  } else if (port.kind == PortOperation::Kind::Output) {
    outputs_[portIndex(port.port)] = port.value;
    portEvents_.push_back({true, port.port, port.value});
  }
  waitingForInput_ = false;
  depth_.stepped(pointer, state.callStack.stackPointer(), PushKind::Call);
  if (motion_ == Motion::StepOver && !overCall_ && depth_.depth() > depthBefore) {
    overCall_ = true;
    returnAddress_ = (from + 1) % kProgramWords;
    returnDepth_ = depthBefore;
  }
  ++steps_;

  bool interrupt = std::exchange(interruptDue_, false);
  while (nextInterrupt_ < interruptSteps_.size() && interruptSteps_[nextInterrupt_] <= steps_)
    interrupt |= interruptSteps_[nextInterrupt_++] == steps_;
  if (interrupt) {
    pointer = state.callStack.stackPointer();
    nuvra::forceInterrupt(state);
    depth_.stepped(pointer, state.callStack.stackPointer(), PushKind::Interrupt);
  }

  const StepWarnings warnings = processor_.advance();
  std::vector<std::string_view> texts;
  if (warnings.counterRolledOver) texts.push_back(kCounterRolledOverText);
  if (warnings.stackRolledOver) texts.push_back(kStackRolledOverText);
  if (warnings.stackRolledUnder) texts.push_back(kStackRolledUnderText);
  for (const std::string_view text : texts) {
    if (stopOnWarnings_) {
      if (!stop.text.empty()) stop.text += "; ";
      stop.text += text;
      stop.reason = Stop::Reason::Warning;
    } else {
      warnings_.emplace_back(text);
    }
  }
  return StepResult::Done;
}

bool DebugSession::motionDone() const {
  switch (motion_) {
    case Motion::Step:
      return true;
    case Motion::StepOver:
      return !overCall_ || depth_.depth() < returnDepth_ ||
             (depth_.depth() == returnDepth_ && address() == returnAddress_);
    case Motion::StepOut:
      return depth_.depth() < returnDepth_;
    case Motion::Continue:
      return false;
    case Motion::RunTo:
      return address() == target_;
  }
  return true;
}

Stop DebugSession::run(std::uint64_t budget) {
  if (ended_) return {Stop::Reason::Ended, {}};
  if (!running_) return {Stop::Reason::Step, {}};
  for (std::uint64_t n = 0; n < budget; ++n) {
    Stop stop;
    if (pauseAsked_) {
      stop.reason = Stop::Reason::Pause;
    } else if (checkBreakHere_ && breakpoint(address())) {
      stop.reason = Stop::Reason::Breakpoint;
    } else {
      checkBreakHere_ = true;  // after the first step every instruction is looked at
      const StepResult result = step(stop);
      if (result == StepResult::NoInput) stop.reason = Stop::Reason::NoInput;
      if (result == StepResult::Ended) stop.reason = Stop::Reason::Ended;
      if (!stop.stopped() && motionDone())
        stop.reason = breakpoint(address()) ? Stop::Reason::Breakpoint : Stop::Reason::Step;
    }
    if (stop.stopped()) {
      running_ = false;
      pauseAsked_ = false;
      return stop;
    }
  }
  return {};
}

std::string DebugSession::routineName(int address) const {
  const std::string& name = sourceMap_.routine(address);
  return name.empty() ? std::string(kUnknownRoutine) : name;
}

std::vector<CallFrame> DebugSession::callFrames() const {
  std::vector<CallFrame> frames;
  const int current = address();
  frames.push_back({CallFrame::Kind::Current, current, routineName(current), sourceMap_.line(current)});
  const CallStack& stack = processor_.state().callStack;
  for (int i = 1; i <= depth_.liveEntries(); ++i) {
    const int slot = (stack.stackPointer() - i + CallStack::kSlots) % CallStack::kSlots;
    const int returnAddress = stack.slot(slot);
    if (depth_.kind(slot) == PushKind::Interrupt) {
      const int at = returnAddress % kProgramWords;
      frames.push_back({CallFrame::Kind::Interrupted, at, std::string(kInterruptFrame), sourceMap_.line(at)});
    } else {
      const int at = (returnAddress + kProgramWords - 1) % kProgramWords;
      frames.push_back({CallFrame::Kind::Caller, at, routineName(at), sourceMap_.line(at)});
    }
  }
  if (depth_.entriesLost()) frames.push_back({CallFrame::Kind::Lost, 0, std::string(kLostFrames), std::nullopt});
  return frames;
}

}  // namespace nuvra
