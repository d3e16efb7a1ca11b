#include "execution_loop.h"

#include "digit_lookup.h"
#include "fatal_error.h"
#include "instruction_set.h"
#include "key_commands.h"
#include "step_display.h"

namespace nuvradbg {
namespace {

constexpr int kAddressAfterLast = 256;  // where execution goes on after an instruction at FF

void printWarning(Platform& platform, std::string_view what) {
  platform.write("\n***** WARNING *****\n");
  platform.writeLine(what);
  platform.writeLine("");
}

// nextAddress beyond FF: 256 wraps to 00 with a warning; anything else is a broken group.
[[gnu::noinline]] int wrapProgramCounter(int index, MachineState& state, Platform& platform) {
  if (index != kAddressAfterLast) throw FatalError::outOfLimits();
  printWarning(platform, "The program address counter has rolled over");
  state.runMode = RunMode::SingleStep;
  return 0;
}

[[gnu::noinline]] void reportStackMarks(MachineState& state, Platform& platform) {
  if (state.callStack.rolledOver()) {
    printWarning(platform, "Stack has become full and has rolled over");
    state.runMode = RunMode::SingleStep;
  }
  if (state.callStack.rolledUnder()) {
    printWarning(platform, "Stack has rolled under");
    state.runMode = RunMode::SingleStep;
  }
  state.callStack.clearMarks();
}

// One program address, decoded once at load.
struct ProgramStep {
  enum class Kind : std::uint8_t {
    Claimed,    // a group claims the word; it changes nothing but the machine state
    Unclaimed,  // no group claims the word: the step changes nothing
    // The step reaches beyond the machine state (a port operation prints and may read a
    // reply) or fails (a register digit outside the digit table): it runs as a full step.
    Full,
  };
  DecodedWord decoded;
  Kind kind = Kind::Unclaimed;
};
using DecodedProgram = std::array<ProgramStep, kProgramWords>;

ProgramStep::Kind kindOf(const DecodedWord& decoded) {
  if (decoded.operation == Operation::Unclaimed) return ProgramStep::Kind::Unclaimed;
  if (decoded.registerOutOfLimits || groupOf(decoded.operation) == Group::Port) return ProgramStep::Kind::Full;
  return ProgramStep::Kind::Claimed;
}

DecodedProgram decodeProgram(const ProgramMemory& memory) {
  DecodedProgram program;
  for (int i = 0; i < kProgramWords; ++i) {
    const DecodedWord decoded = decode(memory[i]);
    program[i] = {decoded, kindOf(decoded)};
  }
  return program;
}

// The end of every step: nextAddress becomes the current address (with the roll-over warning
// after FF), then the call stack's wraps are reported.
inline int advance(int next, MachineState& state, Platform& platform) {
  if (static_cast<unsigned>(next) >= kProgramWords) [[unlikely]]
    next = wrapProgramCounter(next, state, platform);
  if (state.callStack.rolledOver() || state.callStack.rolledUnder()) [[unlikely]]
    reportStackMarks(state, platform);
  return next;
}

// One step with everything a step can do; returns its key.
Key runFullStep(int& index, const ProgramMemory& memory, const DecodedProgram& program, MachineState& state,
                Platform& platform) {
  state.instruction = memory[index];
  if (const DecodedWord& word = program[index].decoded; word.operation != Operation::Unclaimed) {
    execute(word, state, platform, index + 1);
    state.textWord = state.instruction;
  }
  Key key;
  if (state.runMode == RunMode::Continuous) {
    countStep(state, platform);
    key = glanceCommand(platform);
    if (key != Key::None) actOnKey(key, state, platform);
  } else {
    showStep(state, platform);
    key = awaitCommand(platform);
    actOnKey(key, state, platform);
  }
  index = advance(state.nextAddress, state, platform);
  state.currentAddress = lookup::addressText(index);
  return key;
}

// Continuous steps whose words change nothing but the machine state. Nothing is shown, so the
// fetched word, the last claimed word, the dot count and the current address are written back
// to the state only when something can look at them: a key, a warning, the end of the run.
// Stops at the first step that needs the full path (with `index` at it) or when the mode is no
// longer Continuous. Returns X when a step's key was X (the loop ends), another key otherwise.
Key runContinuousSteps(int& index, const ProgramMemory& memory, const DecodedProgram& program, MachineState& state,
                       Platform& platform) {
  int executed = -1;
  int lastClaimed = -1;
  int stepsToDot = kStepsPerDot - state.dotCount;
  // `current` is the address the state shows: the executed step's until it has advanced.
  const auto writeBack = [&](int current) {
    if (executed >= 0) state.instruction = memory[executed];
    if (lastClaimed >= 0) state.textWord = memory[lastClaimed];
    state.dotCount = kStepsPerDot - stepsToDot;
    state.currentAddress = lookup::addressText(current);
  };
  const volatile std::sig_atomic_t& keyHint = platform.keyHint();
  Key key = Key::None;
  for (;;) {
    const ProgramStep& step = program[index];
    int next;
    if (step.kind == ProgramStep::Kind::Claimed) [[likely]] {
      next = perform(step.decoded, state, platform, index + 1);
      lastClaimed = index;
    } else if (step.kind == ProgramStep::Kind::Full) {
      break;
    } else {
      next = state.nextAddress;
    }
    executed = index;
    if (--stepsToDot == 0) [[unlikely]] {
      stepsToDot = kStepsPerDot;
      platform.write(".");
    }
    // A key, a wrapped program counter or a wrapped stack: the step ends as a full step does.
    if (keyHint != 0) [[unlikely]] {
      key = pollCommand(platform);
      if (key != Key::None) {
        writeBack(executed);
        actOnKey(key, state, platform);
        stepsToDot = kStepsPerDot - state.dotCount;
        next = state.nextAddress;
        index = advance(next, state, platform);
        if (key == Key::X || state.runMode != RunMode::Continuous) break;
        continue;
      }
    }
    if (static_cast<unsigned>(next) >= kProgramWords || state.callStack.rolledOver() || state.callStack.rolledUnder())
        [[unlikely]] {
      writeBack(executed);
      index = advance(next, state, platform);
      if (state.runMode != RunMode::Continuous) break;
      continue;
    }
    index = next;
  }
  writeBack(index);
  return key;
}

}  // namespace

void runExecutionLoop(const ProgramMemory& memory, MachineState& state, Platform& platform) {
  // The program never changes, so each word is offered to the dispatch table once, here.
  const DecodedProgram program = decodeProgram(memory);

  // Only the loop changes the current address, so its index is kept beside its text.
  int index = hexValue(state.currentAddress);
  for (;;) {
    if (state.runMode == RunMode::Continuous && runContinuousSteps(index, memory, program, state, platform) == Key::X)
      return;
    if (runFullStep(index, memory, program, state, platform) == Key::X) return;
  }
}

}  // namespace nuvradbg
