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
#include <atomic>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "processor/decoded_word.h"
#include "processor/digit_lookup.h"
#include "processor/instruction_set.h"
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

// A flag that a run of plain steps looks at after every step: non-zero asks it to stop (a key
// may be waiting). Lock-free, so that a signal handler may raise it.
using StopHint = std::atomic<int>;
static_assert(StopHint::is_always_lock_free);

// What a run of plain steps did, and why it stopped. A plain step is one that touches nothing
// but the machine state: no port, no warning, no break ahead, so nothing needs to see it.
struct PlainRun {
  enum class Stop : std::uint8_t {
    // The word at the current address takes the general step (execute): a port word, an
    // unclaimed word, a marked one (a bad register digit, a claimed word at FF, a break that
    // no step of this run leads to). Every step counted has ended.
    General,
    // The last step of the budget was carried out.
    Budget,
    // The hint was raised once a step was carried out.
    Hint,
    // A step was carried out whose end has a warning to look at (a wrapped call stack, the
    // address after FF).
    StepEnd,
    // The step carried out last leads to a break address.
    Break,
  };
  // Steps carried out, the pending one included.
  std::uint64_t steps = 0;
  Stop stop = Stop::General;
  // The address of the step carried out last, whose word is the state's textWord; -1 for none.
  int lastAddress = -1;

  // All but General leave the step carried out last pending: the state holds its word as
  // instruction and textWord, its address as the current one and its nextAddress, as after
  // execute(); the caller ends it (shows or counts it, then advance()).
  bool stepPending() const { return stop != Stop::General; }
};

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
  // The words the fast path runs, the break addresses marked, for a caller that runs plain steps
  // of its own (one that reports every step).
  const RunnableProgram& runnable() const { return runnable_; }

  // The break addresses: a run of plain steps stops at the step that leads to one (Stop::Break)
  // and never carries out the word there. Replaces those set before.
  void setBreaks(const std::bitset<kProgramWords>& at);
  bool breakAt(int address) const { return breaks_[static_cast<std::size_t>(address & 0xFF)]; }

  // The fast path of a continuous run: at most `budget` plain steps from a finished step on
  // (one whose advance() has been made), with the address and the count in registers and the
  // state written once, when the run stops; see PlainRun. From any other state, or with a
  // budget of 0, it carries out nothing and stops General. The word at the current address
  // repeats an unclaimed word's step (which changes nothing) up to the budget's last, which is
  // the general step's. With a hint, the run also stops once the hint is raised.
  PlainRun runPlainSteps(std::uint64_t budget);
  PlainRun runPlainSteps(std::uint64_t budget, const StopHint& hint);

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
  template <bool kHinted>
  PlainRun runPlain(std::uint64_t budget, const StopHint* hint);
  PlainRun repeatUnclaimed(std::uint64_t budget, const StopHint* hint);

  ProgramMemory memory_;
  std::array<DecodedWord, kProgramWords> decoded_;
  RunnableProgram runnable_;  // the words the fast path runs, the break addresses marked
  std::bitset<kProgramWords> breaks_;
  MachineState state_;
};

// Defined here, so that the fast path is compiled into the loop of each caller that runs it.
inline PlainRun Processor::runPlainSteps(std::uint64_t budget) { return runPlain<false>(budget, nullptr); }

inline PlainRun Processor::runPlainSteps(std::uint64_t budget, const StopHint& hint) {
  return runPlain<true>(budget, &hint);
}

// An unclaimed word that runs again changes nothing, not even the text word: its steps are
// only counted, up to the budget's last or until the hint is raised; that step is the general one.
inline PlainRun Processor::repeatUnclaimed(std::uint64_t budget, const StopHint* hint) {
  std::uint64_t done = 0;
  if (hint == nullptr)
    done = budget - 1;
  else
    while (done + 1 < budget && hint->load(std::memory_order_relaxed) == 0) ++done;
  return {done, PlainRun::Stop::General, -1};
}

// One test per step tells whether the run goes on: the word's own attention bits (a port
// word, a marked word, an unclaimed word, a wrapped stack, a return to the address after FF),
// ORed with the hint where there is one.
template <bool kHinted>
inline PlainRun Processor::runPlain(std::uint64_t budget, const StopHint* hint) {
  MachineState& s = state_;
  std::size_t pc = lookup::byteValue(s.currentAddress);
  if (budget == 0 || s.callStack.wrapped() || s.nextAddress != static_cast<int>(pc)) return {};
  const RunnableWord* const program = runnable_.data();
  if (program[pc].decoded.operation == Operation::Unclaimed) return repeatUnclaimed(budget, hint);
  std::size_t last = kProgramWords;  // the last step that ended here; none yet
  int next = 0;
  int attention = 0;
  std::uint64_t left = budget;
  for (;;) {
    const RunnableWord& word = program[pc];
    next = perform(word.decoded, s, word.following, attention);
    if constexpr (kHinted) {
      if ((attention | hint->load(std::memory_order_relaxed)) != 0) [[unlikely]]
        break;
    } else {
      if (attention != 0) [[unlikely]]
        break;
    }
    if (--left == 0) [[unlikely]]
      break;
    last = pc;
    pc = static_cast<std::size_t>(next);
  }

  const std::uint64_t ended = budget - left;  // the steps before the one at pc
  if (attention & kNotPerformed) {
    if (last == kProgramWords) return {0, PlainRun::Stop::General, -1};
    s.instruction = s.textWord = memory_[last];
    s.nextAddress = static_cast<int>(pc);
    if (breaks_[pc]) {
      // The step at `last` leads to a break: it stays pending.
      s.currentAddress = lookup::byteText(static_cast<int>(last));
      return {ended, PlainRun::Stop::Break, static_cast<int>(last)};
    }
    s.currentAddress = lookup::byteText(static_cast<int>(pc));
    return {ended, PlainRun::Stop::General, static_cast<int>(last)};
  }
  // The step at pc was carried out, and its end is the caller's.
  s.instruction = s.textWord = memory_[pc];
  s.currentAddress = lookup::byteText(static_cast<int>(pc));
  s.nextAddress = next;
  PlainRun::Stop stop = PlainRun::Stop::Budget;
  if (attention & kStepEnd)
    stop = PlainRun::Stop::StepEnd;
  else if (left != 0)
    stop = PlainRun::Stop::Hint;
  return {left == 0 ? budget : ended + 1, stop, static_cast<int>(pc)};
}

}  // namespace nuvra
