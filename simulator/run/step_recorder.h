#pragma once
// What coverage and profiles need of a run, counted as it goes: how often each address ran
// under each state of ZERO and CARRY (so the taken and untaken counts of a conditional
// instruction follow from its condition afterwards, at no cost per step), the interrupts whose
// routine began, and every call, from its CALL or interrupt to the RETURN or RETURNI that pops
// it, with the steps and cycles it took. A step costs two clock cycles, the step at FF that
// begins an interrupt one more.
//
// The machine reports each executed step with the flags before it and the call stack's move
// (push, pop or none), and each interrupt taken; the recorder mirrors the call stack's sixteen
// slots with the calls open: a push onto sixteen open calls closes the oldest there, and a pop
// with none open is a RETURN of no call, whose cost stays its own.

#include <array>
#include <cstdint>

#include "processor/call_stack.h"
#include "processor/program_loader.h"

namespace nuvrasim {

// ZERO in bit 1 and CARRY in bit 0 of the flags as the machine holds them ('0' or '1').
inline int flagIndex(char zero, char carry) { return ((zero & 1) << 1) | (carry & 1); }
inline constexpr int kFlagStates = 4;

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

  // One executed step: its address, flagIndex before it and the move of the call stack it made
  // (a push is its CALL, a pop its RETURN or RETURNI).
  void step(int address, int flags, StackMove move) {
    if (interruptPending_) [[unlikely]]
      enterInterrupt();
    ++runs_[static_cast<std::size_t>(address) * kFlagStates + static_cast<std::size_t>(flags)];
    ++steps_;
    if (move != StackMove::None) [[unlikely]]
      moved(address, move);
  }
  // An interrupt taken after the last step, which ran at `address`; it counts once its routine
  // begins, with the next step.
  void interruptTaken(int address) {
    interruptPending_ = true;
    interruptSite_ = address;
  }
  // The calls still open, closed where the run ended (the innermost first).
  void finish();

  std::uint64_t runs(int address, int flags) const {
    return runs_[static_cast<std::size_t>(address) * kFlagStates + static_cast<std::size_t>(flags)];
  }
  std::uint64_t runs(int address) const;
  std::uint64_t steps() const { return steps_; }
  std::uint64_t interruptsEntered() const { return interruptsEntered_; }
  std::uint64_t cycles() const { return kCyclesPerStep * steps_ + interruptsEntered_; }
  // The cycles of the steps at one address, an interrupt's extra one at FF among them.
  std::uint64_t cyclesAt(int address) const;
  // The calls made by the CALL at `address`, and the interrupts taken after a step there.
  const CallCost& callsFrom(int address) const { return callsFrom_[static_cast<std::size_t>(address)]; }
  const CallCost& interruptsFrom(int address) const { return interruptsFrom_[static_cast<std::size_t>(address)]; }

 private:
  struct OpenCall {
    int site = 0;
    bool interrupt = false;
    std::uint64_t steps = 0;       // the steps run when it began
    std::uint64_t interrupts = 0;  // the interrupts entered when it began
  };

  void enterInterrupt();
  void moved(int address, StackMove move);
  void open(OpenCall call);
  void closeInnermost();
  void close(const OpenCall& call);

  std::array<std::uint64_t, nuvra::kProgramWords * kFlagStates> runs_{};
  std::uint64_t steps_ = 0;
  std::uint64_t interruptsEntered_ = 0;
  bool interruptPending_ = false;
  int interruptSite_ = 0;
  std::array<OpenCall, nuvra::CallStack::kSlots> open_{};  // a ring; the innermost at top_ - 1
  int top_ = 0;
  int openCount_ = 0;
  std::array<CallCost, nuvra::kProgramWords> callsFrom_{};
  std::array<CallCost, nuvra::kProgramWords> interruptsFrom_{};
};

}  // namespace nuvrasim
