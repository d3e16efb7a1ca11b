#include "simulator/run/step_recorder.h"

namespace nuvrasim {
namespace {

constexpr int kSlots = nuvra::CallStack::kSlots;

}  // namespace

void StepRecorder::finish() {
  while (openCount_ > 0) closeInnermost();
}

std::uint64_t StepRecorder::runs(int address) const {
  std::uint64_t total = 0;
  for (int flags = 0; flags < kFlagStates; ++flags) total += runs(address, flags);
  return total;
}

std::uint64_t StepRecorder::cyclesAt(int address) const {
  const std::uint64_t extra = address == 0xFF ? interruptsEntered_ : 0;
  return kCyclesPerStep * runs(address) + extra;
}

void StepRecorder::enterInterrupt() {
  interruptPending_ = false;
  open({interruptSite_, true, steps_, interruptsEntered_});
  ++interruptsEntered_;
}

void StepRecorder::moved(int address, StackMove move) {
  if (move == StackMove::Push) {
    open({address, false, steps_, interruptsEntered_});
    return;
  }
  if (openCount_ > 0) closeInnermost();
}

void StepRecorder::open(OpenCall call) {
  if (openCount_ == kSlots) {
    // The machine's stack has just written over the oldest return address, in the slot this
    // call takes: that call can no longer return, so it ends here.
    close(open_[static_cast<std::size_t>(top_)]);
    --openCount_;
  }
  open_[static_cast<std::size_t>(top_)] = call;
  top_ = (top_ + 1) % kSlots;
  ++openCount_;
}

void StepRecorder::closeInnermost() {
  top_ = (top_ + kSlots - 1) % kSlots;
  --openCount_;
  close(open_[static_cast<std::size_t>(top_)]);
}

void StepRecorder::close(const OpenCall& call) {
  CallCost& cost = call.interrupt ? interruptsFrom_[static_cast<std::size_t>(call.site)]
                                  : callsFrom_[static_cast<std::size_t>(call.site)];
  const std::uint64_t steps = steps_ - call.steps;
  cost.calls += 1;
  cost.steps += steps;
  cost.cycles += kCyclesPerStep * steps + (interruptsEntered_ - call.interrupts);
}

}  // namespace nuvrasim
