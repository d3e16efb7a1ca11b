#pragma once
// What coverage and profiles need of a run, counted as it goes: how often each address ran, and
// how often it went on to its target rather than to the following address (a JUMP taken), the
// pushes and pops of the call stack by address (a CALL or a RETURN taken), the interrupts whose
// routine began, and every call, from its CALL or interrupt to the RETURN or RETURNI that pops
// it, with the steps and cycles it took. A step costs two clock cycles, the step at FF that
// begins an interrupt one more.
//
// The machine reports each executed step with whether it went to its target and the call
// stack's move (push, pop or none), and each interrupt taken; the recorder mirrors the call
// stack's sixteen slots with the calls open: a push onto sixteen open calls closes the oldest
// there, and a pop with none open is a RETURN of no call, whose cost stays its own.

#include <array>
#include <cstdint>

#include "processor/call_stack.h"
#include "processor/program_loader.h"

namespace nuvrasim {

enum class StackMove : std::uint8_t { None, Push, Pop };

// How the call stack's pointer moved over one step.
inline StackMove stackMoveOf(int pointerBefore, int pointerAfter) {
  const int move = (pointerAfter - pointerBefore) & (nuvra::CallStack::kSlots - 1);
  return move == 0 ? StackMove::None : move == 1 ? StackMove::Push : StackMove::Pop;
}

// The calls made from one place, each counted when it ended, with their costs inclusive of
// everything run until it returned.
struct CallCost {
  std::uint64_t calls = 0;
  std::uint64_t steps = 0;
  std::uint64_t cycles = 0;
  bool operator==(const CallCost&) const = default;
};

class StepRecorder {
 public:
  static constexpr std::uint64_t kCyclesPerStep = 2;

  // One executed step: its address, whether it went on to its target (a JUMP taken), and the
  // move of the call stack it made (a push is its CALL, a pop its RETURN or RETURNI).
  void step(int address, bool toTarget, StackMove move) {
    if (interruptPending_) [[unlikely]]
      enterInterrupt();
    countRun(address, toTarget);
    ++steps_;
    if (move != StackMove::None) [[unlikely]]
      stackMoved(address, move);
  }

  // The same in parts, for a loop of plain steps (no interrupt among them) that keeps the count
  // of steps itself: each step's run counted, and the count set before a move of the stack
  // (the step that moved it included) and at the end.
  void countRun(int address, bool toTarget) {
    ++runs_[2 * static_cast<std::size_t>(address) + static_cast<std::size_t>(toTarget)];
  }
  void setSteps(std::uint64_t steps) { steps_ = steps; }
  void stackMoved(int address, StackMove move) {
    if (move == StackMove::Push) {
      open({static_cast<std::uint16_t>(address), steps_, cycles()});
      return;
    }
    ++pops_[static_cast<std::size_t>(address)];
    if (openCount_ > 0) closeInnermost();
  }
  // An interrupt taken after the last step, which ran at `address`; it counts once its routine
  // begins, with the next step.
  void interruptTaken(int address) {
    interruptPending_ = true;
    interruptSite_ = address;
  }
  // The calls still open, closed where the run ended (the innermost first).
  void finish();

  std::uint64_t runs(int address) const { return runsToTarget(address) + runs_[2 * static_cast<std::size_t>(address)]; }
  // The runs in which the step went on to its target.
  std::uint64_t runsToTarget(int address) const { return runs_[2 * static_cast<std::size_t>(address) + 1]; }
  // The pops of the call stack by the RETURNs (and RETURNIs) at the address; its pushes are
  // callsFrom(address).calls once the run is finished.
  std::uint64_t pops(int address) const { return pops_[static_cast<std::size_t>(address)]; }
  std::uint64_t steps() const { return steps_; }
  std::uint64_t interruptsEntered() const { return interruptsEntered_; }
  std::uint64_t cycles() const { return kCyclesPerStep * steps_ + interruptsEntered_; }
  // The cycles of the steps at one address, an interrupt's extra one at FF among them.
  std::uint64_t cyclesAt(int address) const;
  // The calls made by the CALL at `address`, and the interrupts taken after a step there.
  const CallCost& callsFrom(int address) const { return costs_[static_cast<std::size_t>(address)]; }
  const CallCost& interruptsFrom(int address) const {
    return costs_[kInterruptCosts + static_cast<std::size_t>(address)];
  }

 private:
  static constexpr int kSlots = nuvra::CallStack::kSlots;
  static constexpr std::uint16_t kInterruptCosts = nuvra::kProgramWords;  // where costs_ holds interrupts

  struct OpenCall {
    std::uint16_t costs = 0;   // its entry in costs_: the CALL's address, or kInterruptCosts + the site
    std::uint64_t steps = 0;   // the steps run when it began
    std::uint64_t cycles = 0;  // and the cycles
  };

  void enterInterrupt();
  void open(OpenCall call) {
    if (openCount_ == kSlots) [[unlikely]] {
      // The machine's stack has just written over the oldest return address, in the slot this
      // call takes: that call can no longer return, so it ends here.
      close(open_[static_cast<std::size_t>(top_)]);
      --openCount_;
    }
    open_[static_cast<std::size_t>(top_)] = call;
    top_ = (top_ + 1) & (kSlots - 1);
    ++openCount_;
  }
  void closeInnermost() {
    top_ = (top_ - 1) & (kSlots - 1);
    --openCount_;
    close(open_[static_cast<std::size_t>(top_)]);
  }
  void close(const OpenCall& call) {
    CallCost& cost = costs_[call.costs];
    cost.calls += 1;
    cost.steps += steps_ - call.steps;
    cost.cycles += cycles() - call.cycles;
  }

  std::array<std::uint64_t, 2 * nuvra::kProgramWords> runs_{};  // by address, then to its target
  std::array<std::uint64_t, nuvra::kProgramWords> pops_{};
  std::uint64_t steps_ = 0;
  std::uint64_t interruptsEntered_ = 0;
  bool interruptPending_ = false;
  int interruptSite_ = 0;
  std::array<OpenCall, nuvra::CallStack::kSlots> open_{};  // a ring; the innermost at top_ - 1
  int top_ = 0;
  int openCount_ = 0;
  std::array<CallCost, 2 * nuvra::kProgramWords> costs_{};  // CALLs by address, then interrupts by site
};

}  // namespace nuvrasim
