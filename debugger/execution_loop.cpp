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

// The program never changes, so each word is offered to the dispatch table once, at load.
using DecodedProgram = std::array<DecodedWord, kProgramWords>;

DecodedProgram decodeProgram(const ProgramMemory& memory) {
  DecodedProgram program;
  for (int i = 0; i < kProgramWords; ++i) program[i] = decode(memory[i]);
  return program;
}

// A word as a continuous run executes it, with the address after its own. Eight bytes, so a
// step finds its word by a shift.
struct alignas(8) RunnableWord {
  DecodedWord decoded;
  std::uint8_t following = 0;
};
using RunnableProgram = std::array<RunnableWord, kProgramWords>;

// The copy a continuous run executes. Two kinds of word are marked to run as full steps: one
// whose register digit fails (the full step reports it), and the word at FF, after which the
// program counter rolls over; so every other word's following address fits in a byte, and
// only a RETURN can bring a continuous step to the address after FF. Port words leave by
// themselves.
RunnableProgram runnableProgram(const DecodedProgram& decoded) {
  RunnableProgram program;
  for (int i = 0; i < kProgramWords; ++i) {
    program[i].decoded = decoded[i];
    if (decoded[i].registerOutOfLimits || i == kProgramWords - 1)
      program[i].decoded.operation = Operation::FullStepOnly;
    else
      program[i].following = static_cast<std::uint8_t>(i + 1);
  }
  return program;
}

// The end of every step: nextAddress becomes the current address (with the roll-over warning
// after FF), then the call stack's wraps are reported.
inline int advance(int next, MachineState& state, Platform& platform) {
  if (static_cast<unsigned>(next) >= kProgramWords) [[unlikely]]
    next = wrapProgramCounter(next, state, platform);
  if (state.callStack.wrapped()) [[unlikely]]
    reportStackMarks(state, platform);
  return next;
}

// One step with everything a step can do; returns its key.
Key runFullStep(int& index, const ProgramMemory& memory, const DecodedProgram& program, MachineState& state,
                Platform& platform) {
  state.instruction = memory[index];
  if (const DecodedWord& word = program[index]; word.operation != Operation::Unclaimed) {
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

// What a continuous run reaches only now and then: the program, the state, the platform and
// the last claimed step before an unclaimed one. It stays in memory, so the steps keep their
// registers for the addresses and the dot count.
struct ContinuousRun {
  const ProgramMemory& memory;
  const RunnableProgram& program;
  MachineState& state;
  Platform& platform;
  int lastClaimed = -1;  // -1 until an unclaimed word follows a claimed one

  bool claimed(int address) const { return program[address].decoded.operation != Operation::Unclaimed; }

  // What the run has done and not yet written to the state. `current` is the address the
  // state shows: the executed step's until it has advanced.
  [[gnu::noinline]] void writeBack(int executed, int nextAddress, int stepsToDot, int current) {
    if (executed >= 0) {
      state.instruction = memory[executed];
      if (claimed(executed))
        state.textWord = memory[executed];
      else if (lastClaimed >= 0)
        state.textWord = memory[lastClaimed];
    }
    state.nextAddress = nextAddress;
    state.dotCount = kStepsPerDot - stepsToDot;
    state.currentAddress = lookup::addressText(current);
  }

  // The end of a step that a key or a warning needs, as a full step ends: the state is
  // written, the key acts on it, the step advances. Returns the address it advanced to, which
  // the state shows too.
  [[gnu::noinline]] int endStepInFull(int executed, int nextAddress, int stepsToDot, Key key) {
    writeBack(executed, nextAddress, stepsToDot, executed);
    if (key != Key::None) actOnKey(key, state, platform);
    const int advanced = advance(state.nextAddress, state, platform);
    state.currentAddress = lookup::addressText(advanced);
    return advanced;
  }

  // What a step that returned no plain address leaves next: an unclaimed word changes nothing
  // (the claimed step before it keeps the instruction text), a wrapped stack is marked.
  [[gnu::noinline]] int settle(int outcome, int index, int executed) {
    if (outcome == kUnclaimedWord) {
      if (executed >= 0 && claimed(executed)) lastClaimed = executed;
      return index;
    }
    return outcome >= kStackWrapped ? outcome - kStackWrapped : outcome;
  }
};

// Continuous steps whose words change nothing but the machine state. Nothing is shown, so the
// fetched word, the last claimed word, nextAddress, the dot count and the current address
// are kept here and written to the state only when something can look at them: a key, a
// warning, the end of the run. Beside the dot count and the keyboard hint, a step costs one
// range check on what it returns: a port word, an unclaimed word, the address after FF and
// a wrapped call stack all hide behind it. The run starts where nextAddress points (so an
// unclaimed word, which leaves nextAddress, repeats itself). Stops at the first step that
// needs the full path (with `index` at it) or when the mode is no longer Continuous.
// Returns X when a step's key was X (the loop ends), another key otherwise.
Key runContinuousSteps(int& index, const ProgramMemory& memory, const RunnableProgram& program, MachineState& state,
                       Platform& platform) {
  ContinuousRun run{memory, program, state, platform};
  int executed = -1;  // the last step run, -1 before the first
  int stepsToDot = kStepsPerDot - state.dotCount;
  const auto countDot = [&] {
    if (--stepsToDot == 0) [[unlikely]] {
      stepsToDot = kStepsPerDot;
      platform.write(".");
    }
  };
  // A key or a warning: the step ends as a full step does; false when the run stops here.
  Key key = Key::None;
  const auto endsInFull = [&](int next) {
    executed = index;
    index = run.endStepInFull(executed, next, stepsToDot, key);
    stepsToDot = kStepsPerDot - state.dotCount;
    return key != Key::X && state.runMode == RunMode::Continuous;
  };
  const volatile std::sig_atomic_t& keyHint = platform.keyHint();
  for (;;) {
    const RunnableWord& word = program[index];
    int next = perform<Reach::Machine>(word.decoded, state, platform, word.following);
    if (static_cast<unsigned>(next) >= kProgramWords) [[unlikely]] {
      if (next == kLeaveRun) break;
      next = run.settle(next, index, executed);
      if (static_cast<unsigned>(next) >= kProgramWords || state.callStack.wrapped()) {
        // The address after FF or a wrapped stack: the step ends with its warnings.
        countDot();
        key = glanceCommand(platform);
        if (!endsInFull(next)) return key;
        continue;
      }
    }
    executed = index;
    countDot();
    if (keyHint != 0) [[unlikely]] {
      key = pollCommand(platform);
      if (key != Key::None) {
        if (!endsInFull(next)) return key;
        continue;
      }
    }
    index = next;
  }
  run.writeBack(executed, index, stepsToDot, index);
  return key;
}

}  // namespace

void runExecutionLoop(const ProgramMemory& memory, MachineState& state, Platform& platform) {
  const DecodedProgram decoded = decodeProgram(memory);
  const RunnableProgram runnable = runnableProgram(decoded);

  // Only the loop changes the current address, so its index is kept beside its text. A
  // continuous run starts only from the state a finished step leaves (nextAddress at the
  // current address, no stack wrap left to report); any other state takes a full step first.
  int index = hexValue(state.currentAddress);
  for (;;) {
    if (state.runMode == RunMode::Continuous && state.nextAddress == index && !state.callStack.wrapped() &&
        runContinuousSteps(index, memory, runnable, state, platform) == Key::X)
      return;
    if (runFullStep(index, memory, decoded, state, platform) == Key::X) return;
  }
}

}  // namespace nuvradbg
