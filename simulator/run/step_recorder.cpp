#include "simulator/run/step_recorder.h"

namespace nuvrasim {

void StepRecorder::finish() {
  while (openCount_ > 0) closeInnermost();
}

std::uint64_t StepRecorder::cyclesAt(int address) const {
  const std::uint64_t extra = address == 0xFF ? interruptsEntered_ : 0;
  return kCyclesPerStep * runs(address) + extra;
}

void StepRecorder::enterInterrupt() {
  interruptPending_ = false;
  // Its extra cycle is the step at FF's, so it belongs to the call.
  open({static_cast<std::uint16_t>(kInterruptCosts + interruptSite_), steps_, cycles()});
  ++interruptsEntered_;
}

}  // namespace nuvrasim
