#include "debugger/session/session.h"

#include <algorithm>
#include <optional>

#include "common/failure/exit_status.h"
#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"
#include "debugger/session/port_dialogue.h"
#include "debugger/session/step_display.h"
#include "processor/digit_lookup.h"
#include "processor/instruction_set.h"

namespace nuvradbg {
namespace {

void appendBreakpointLine(int address, const nuvra::ProgramSymbols* names, std::string& console) {
  console += "\n*** Breakpoint at ";
  console += nuvra::byteDigitsText(address);
  if (names != nullptr && !names->label(address).empty()) {
    console += ' ';
    console += names->label(address);
  }
  console += " ***\n";
}

void appendWarning(std::string& console, std::string_view what) {
  console += "\n***** WARNING *****\n";
  console += what;
  console += "\n\n";
}

// The warnings of a step's end, in this order.
void appendWarnings(const nuvra::StepWarnings& warnings, std::string& console) {
  if (warnings.counterRolledOver) appendWarning(console, nuvra::kCounterRolledOverText);
  if (warnings.stackRolledOver) appendWarning(console, nuvra::kStackRolledOverText);
  if (warnings.stackRolledUnder) appendWarning(console, nuvra::kStackRolledUnderText);
}

// The hint of a session without keys: none is ever waiting.
const KeyHint kNoKeys{0};

std::optional<nuvra::ByteText> twoHexDigits(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  const nuvra::ByteText upper{nuvra::upperCase(text[0]), nuvra::upperCase(text[1])};
  if (!nuvra::isHexDigit(upper[0]) || !nuvra::isHexDigit(upper[1])) return std::nullopt;
  return upper;
}

void appendEditLine(std::string& console, std::string_view what, std::string_view value) {
  console += "\n*** ";
  console += what;
  console += " set to ";
  console += value;
  console += " ***\n";
}

std::string_view flagName(nuvra::DebugSession::Flag flag) {
  switch (flag) {
    case nuvra::DebugSession::Flag::Carry:
      return "CARRY";
    case nuvra::DebugSession::Flag::Zero:
      return "ZERO";
    case nuvra::DebugSession::Flag::InterruptEnabled:
      return "INTERRUPT_ENABLED";
  }
  return "";
}

}  // namespace

Session::Session(const nuvra::ProgramMemory& memory, KeySource* keys, const nuvra::MachineState& from)
    : processor_(memory, from), keys_(keys) {}

void Session::setBreakpoints(const std::bitset<256>& at, const nuvra::ProgramSymbols* names) {
  breakpoints_ = at;
  names_ = names;
  processor_.setBreaks(at);
}

bool Session::breakpointAt(int nextAddress) const {
  return breakpoints_.any() && breakpoints_[static_cast<std::size_t>(nextAddress & 0xFF)];
}

const std::string* Session::sourceRow() const {
  return rows_ != nullptr ? rows_->instructionRow(nuvra::lookup::byteValue(state().currentAddress)) : nullptr;
}

SessionStatus Session::status() const {
  switch (phase_) {
    case Phase::AwaitingKey:
      return SessionStatus::AwaitingKey;
    case Phase::AwaitingReply:
      return SessionStatus::AwaitingReply;
    case Phase::ExecuteNext:  // never left so between calls
    case Phase::Running:
    case Phase::GlanceDue:
    case Phase::Moving:
      return SessionStatus::Running;
    case Phase::Ended:
      return SessionStatus::Ended;
  }
  return SessionStatus::Ended;
}

template <typename Body>
SessionStatus Session::guarded(Body body) {
  try {
    body();
  } catch (...) {
    end(nuvra::exit_status::kFailure);
    throw;
  }
  return status();
}

SessionStatus Session::start() {
  return guarded([this] {
    phase_ = state().runMode == nuvra::RunMode::Continuous ? Phase::Running : Phase::ExecuteNext;
    proceed(0);
  });
}

SessionStatus Session::key(std::string_view keyText) {
  return guarded([this, keyText] {
    if (phase_ != Phase::AwaitingKey) return;
    const Key command = commandOf(keyText);
    if (command == Key::None) return;
    endStep(command);
    proceed(0);
  });
}

SessionStatus Session::reply(std::string_view line, PromptLineEnd lineEnd) {
  return guarded([this, line, lineEnd] {
    if (phase_ != Phase::AwaitingReply) return;
    endPromptLine(lineEnd);
    const std::optional<nuvra::ByteText> value = takeReply(line, output_);
    if (!value) return;
    processor_.completeInput(pendingInput_, *value);
    if (moving_)
      endMoveStep();
    else
      showOrCount();
    proceed(0);
  });
}

SessionStatus Session::endOfInput(PromptLineEnd lineEnd) {
  return guarded([this, lineEnd] {
    if (phase_ == Phase::AwaitingKey) {
      endStep(Key::X);
    } else if (phase_ == Phase::AwaitingReply) {
      endPromptLine(lineEnd);
      throw inputEndedAtPrompt();
    }
  });
}

void Session::failAtPrompt(FatalError failure, PromptLineEnd lineEnd) {
  guarded([this, &failure, lineEnd] {
    if (phase_ == Phase::AwaitingReply) endPromptLine(lineEnd);
    throw failureAtPrompt(std::move(failure));
  });
  throw failure;  // not reached: the body always throws
}

SessionStatus Session::run(std::uint64_t maxSteps) {
  return guarded([this, maxSteps] { proceed(maxSteps); });
}

void Session::end(int exitStatus) {
  phase_ = Phase::Ended;
  exitStatus_ = exitStatus;
}

void Session::endPromptLine(PromptLineEnd lineEnd) {
  if (lineEnd == PromptLineEnd::BySession) output_ += '\n';
}

// Takes steps until the session waits for the front end: a key, a reply, the end of the
// budget (Continuous mode) or console text to show.
void Session::proceed(std::uint64_t budget) {
  const std::size_t shown = output_.size();
  if (phase_ == Phase::GlanceDue) endStep(glance());
  for (;;) {
    if (phase_ == Phase::ExecuteNext) {
      stepInFull();
    } else if (phase_ == Phase::Running && budget > 0 && output_.size() == shown) {
      budget -= runFast(budget);
    } else if (phase_ == Phase::Moving && budget > 0) {
      moveStep();
      --budget;
    } else {
      return;
    }
  }
}

// Executes the word at the current address: an OUTPUT's line written, an INPUT's request
// written and its reply awaited (false).
bool Session::executeWithPortDialogue() {
  const nuvra::PortOperation port = processor_.execute();
  switch (port.kind) {
    case nuvra::PortOperation::Kind::None:
      return true;
    case nuvra::PortOperation::Kind::Output:
      writeOutputLine(port, output_);
      return true;
    case nuvra::PortOperation::Kind::Input:
      pendingInput_ = port;
      writeInputRequest(state(), port, output_, sourceRow());
      phase_ = Phase::AwaitingReply;
      return false;
  }
  return true;
}

// A step on the general path: fetch, execute with the port dialogue, then show or count.
void Session::stepInFull() {
  if (!executeWithPortDialogue()) return;
  showOrCount();
}

// After the instruction: shown in SingleStep mode, counted and glanced at in Continuous mode,
// unless the glance was made already and found `glanced` (never at a step that writes a dot;
// nullopt: no glance yet). A step that writes a dot glances only at the next run(), once the
// front end has shown the dot.
void Session::showOrCount(std::optional<Key> glanced) {
  nuvra::MachineState& s = processor_.state();
  ++steps_;
  // A step that warns stops the run by its warning already, and shows no breakpoint line.
  const bool warns = s.nextAddress >= nuvra::kProgramWords || s.callStack.wrapped();
  const bool atBreakpoint = s.runMode == nuvra::RunMode::Continuous && !warns && breakpointAt(s.nextAddress);
  if (atBreakpoint) s.runMode = nuvra::RunMode::SingleStep;
  if (s.runMode == nuvra::RunMode::SingleStep) {
    appendStepDisplay(s, output_, sourceRow());
    if (atBreakpoint) appendBreakpointLine(s.nextAddress & 0xFF, names_, output_);
    phase_ = Phase::AwaitingKey;
  } else if (countStep(s, output_)) {
    phase_ = Phase::GlanceDue;
  } else {
    endStep(glanced ? *glanced : glance());
  }
}

// The key acts, the address moves on with its warnings, and the next step is due.
void Session::endStep(Key key) {
  nuvra::MachineState& s = processor_.state();
  const int pointer = s.callStack.stackPointer();
  actOnKey(key, s, output_);
  if (s.callStack.stackPointer() != pointer)  // I took the interrupt
    interruptPushes_.push_back({depthAfterStep() - 1, s.callStack.slot(pointer)});
  appendWarnings(advance(), output_);
  if (key == Key::X)
    end(nuvra::exit_status::kSuccess);
  else
    phase_ = s.runMode == nuvra::RunMode::Continuous ? Phase::Running : Phase::ExecuteNext;
}

Key Session::glance() {
  if (keys_ == nullptr || !keys_->keyMayBeWaiting()) [[likely]]
    return Key::None;
  return pollCommand();
}

Key Session::pollCommand() {
  const std::optional<std::string> key = keys_->pollKey();
  return key ? commandOf(*key) : Key::None;
}

// Continuous steps of words that change nothing but the machine state, on the processor's fast
// path, up to the end of the budget or the step that writes the next dot. The step it leaves
// pending ends here, as a general step ends: a raised hint costs a glance (unless the step writes
// a dot or leads to a breakpoint, which waits for its own key), so that each step glances at the
// keyboard exactly once and after its dot; a step that leads to a breakpoint is shown, not
// counted. Returns the steps taken.
std::uint64_t Session::runFast(std::uint64_t budget) {
  nuvra::MachineState& s = processor_.state();
  const KeyHint& hint = keys_ != nullptr ? keys_->keyHint() : kNoKeys;
  const std::uint64_t limit = std::min<std::uint64_t>(budget, kStepsPerDot - s.dotCount);
  const nuvra::PlainRun run = processor_.runPlainSteps(limit, hint);
  const std::uint64_t ended = run.stepPending() ? run.steps - 1 : run.steps;
  s.dotCount += static_cast<int>(ended);
  steps_ += ended;
  switch (run.stop) {
    case nuvra::PlainRun::Stop::General:
      stepInFull();
      return run.steps + 1;
    case nuvra::PlainRun::Stop::Hint:
      if (run.steps < limit && !breakpointAt(s.nextAddress)) {
        showOrCount(pollCommand());
        return run.steps;
      }
      break;
    case nuvra::PlainRun::Stop::Budget:
    case nuvra::PlainRun::Stop::StepEnd:
    case nuvra::PlainRun::Stop::Break:
      break;
  }
  showOrCount();
  return run.steps;
}

// The depth once the step's instruction has run: a wrap marked in this step moves the base by
// the ring's size; a pop at depth 0 leaves it 0.
std::int64_t Session::depthAfterStep() const {
  const nuvra::CallStack& stack = state().callStack;
  std::int64_t base = depthBase_;
  if (stack.rolledOver()) base += nuvra::CallStack::kSlots;
  if (stack.rolledUnder()) base -= nuvra::CallStack::kSlots;
  return std::max<std::int64_t>(base + stack.stackPointer(), 0);
}

std::uint64_t Session::callDepth() const { return static_cast<std::uint64_t>(depthAfterStep()); }

// The processor's advance, with the depth's base kept and the interrupts' pushes that have been
// popped forgotten.
nuvra::StepWarnings Session::advance() {
  const std::int64_t depth = depthAfterStep();
  depthBase_ = depth - state().callStack.stackPointer();
  std::erase_if(interruptPushes_, [depth](const InterruptPush& push) { return push.depth >= depth; });
  return processor_.advance();
}

SessionStatus Session::move(SessionMotion motion) {
  return guarded([this, motion] {
    if (phase_ != Phase::AwaitingKey) return;
    endStep(Key::S);
    motion_ = motion;
    moving_ = true;
    motionSteps_ = 0;
    overCall_ = false;
    returnDepth_ = depthAfterStep();
    phase_ = Phase::Moving;
  });
}

// One step of a motion on the general path; an INPUT waits for its reply, and endMoveStep
// follows that.
void Session::moveStep() {
  motionFrom_ = nuvra::lookup::byteValue(state().currentAddress);
  motionDepthBefore_ = depthAfterStep();
  if (!executeWithPortDialogue()) return;
  endMoveStep();
}

void Session::endMoveStep() {
  const nuvra::MachineState& s = state();
  ++steps_;
  ++motionSteps_;
  const std::int64_t depth = depthAfterStep();
  if (motion_ == SessionMotion::StepOver && motionSteps_ == 1 && depth > motionDepthBefore_) {
    overCall_ = true;
    returnAddress_ = (motionFrom_ + 1) % nuvra::kProgramWords;
    returnDepth_ = motionDepthBefore_;
  }
  const int next = s.nextAddress & 0xFF;
  const bool done = motion_ == SessionMotion::StepOver
                        ? !overCall_ || depth < returnDepth_ || (depth == returnDepth_ && next == returnAddress_)
                        : depth < returnDepth_;
  const bool warns = s.nextAddress >= nuvra::kProgramWords || s.callStack.wrapped();
  const bool atBreakpoint = !warns && breakpointAt(next);
  const Key key = glance();
  if (done || warns || atBreakpoint || key != Key::None) {
    stopMotion(atBreakpoint, key);
  } else {
    advance();
    phase_ = Phase::Moving;
  }
}

// The motion's line and the display of the step it stopped at; a key that stopped it, but for
// S, then acts as at a key wait.
void Session::stopMotion(bool atBreakpoint, Key glanced) {
  moving_ = false;
  output_ += motion_ == SessionMotion::StepOver ? "\n*** Step over: " : "\n*** Step out: ";
  output_ += std::to_string(motionSteps_);
  output_ += motionSteps_ == 1 ? " step ***\n" : " steps ***\n";
  appendStepDisplay(state(), output_, sourceRow());
  if (atBreakpoint) appendBreakpointLine(nextAddress(), names_, output_);
  phase_ = Phase::AwaitingKey;
  if (glanced != Key::None && glanced != Key::S) endStep(glanced);
}

bool Session::setRegister(int index, std::string_view value) {
  const std::optional<nuvra::ByteText> digits = twoHexDigits(value);
  if (phase_ != Phase::AwaitingKey || index < 0 || index > 15 || !digits) return false;
  processor_.state().registers[static_cast<std::size_t>(index)] = *digits;
  const char name[] = {'s', nuvra::kHexDigits[static_cast<std::size_t>(index)]};
  appendEditLine(output_, {name, 2}, {digits->data(), digits->size()});
  return true;
}

bool Session::setFlag(nuvra::DebugSession::Flag flag, std::string_view value) {
  if (phase_ != Phase::AwaitingKey || (value != "0" && value != "1")) return false;
  nuvra::MachineState& s = processor_.state();
  char& target = flag == nuvra::DebugSession::Flag::Carry  ? s.carry
                 : flag == nuvra::DebugSession::Flag::Zero ? s.zero
                                                           : s.interruptEnabled;
  target = value[0];
  appendEditLine(output_, flagName(flag), value);
  return true;
}

std::vector<nuvra::CallFrame> Session::callFrames(const nuvra::SourceMap& map) const {
  const auto routine = [&map](int address) {
    const std::string& name = map.routine(address);
    return name.empty() ? std::string(nuvra::DebugSession::kUnknownRoutine) : name;
  };
  std::vector<nuvra::CallFrame> frames;
  const int current = nextAddress();
  frames.push_back({nuvra::CallFrame::Kind::Current, current, routine(current), map.line(current)});
  const nuvra::CallStack& stack = state().callStack;
  const std::int64_t depth = depthAfterStep();
  const std::int64_t live = std::min<std::int64_t>(depth, nuvra::CallStack::kSlots);
  for (std::int64_t i = 1; i <= live; ++i) {
    const int slot = static_cast<int>((stack.stackPointer() - i + nuvra::CallStack::kSlots) % nuvra::CallStack::kSlots);
    const int returnAddress = stack.slot(slot);
    const bool interrupted = std::any_of(
        interruptPushes_.begin(), interruptPushes_.end(),
        [&](const InterruptPush& push) { return push.depth == depth - i && push.returnAddress == returnAddress; });
    if (interrupted) {
      const int at = returnAddress % nuvra::kProgramWords;
      frames.push_back(
          {nuvra::CallFrame::Kind::Interrupted, at, std::string(nuvra::DebugSession::kInterruptFrame), map.line(at)});
    } else {
      const int at = (returnAddress + nuvra::kProgramWords - 1) % nuvra::kProgramWords;
      frames.push_back({nuvra::CallFrame::Kind::Caller, at, routine(at), map.line(at)});
    }
  }
  if (depth > nuvra::CallStack::kSlots)
    frames.push_back({nuvra::CallFrame::Kind::Lost, 0, std::string(nuvra::DebugSession::kLostFrames), std::nullopt});
  return frames;
}

}  // namespace nuvradbg
