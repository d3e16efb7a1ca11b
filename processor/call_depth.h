#pragma once
// How deep a program is in its calls, counted from its pushes and pops rather than read from
// the stack pointer, so it stays right when the sixteen-slot ring wraps; and what pushed each
// slot (a CALL or an interrupt), for the call stack as frames.

#include <array>
#include <cstdint>

#include "processor/call_stack.h"

namespace nuvra {

enum class PushKind : std::uint8_t { Call, Interrupt };

class CallDepth {
 public:
  // Pushes less pops since the start; a pop at depth 0 (the ring rolling under) leaves it 0.
  std::uint64_t depth() const { return depth_; }
  // Return addresses that still stand in the ring: the depth, at most the ring's size.
  int liveEntries() const { return depth_ < CallStack::kSlots ? static_cast<int>(depth_) : CallStack::kSlots; }
  // More were pushed than the ring holds: the oldest return addresses were overwritten.
  bool entriesLost() const { return depth_ > static_cast<std::uint64_t>(CallStack::kSlots); }
  // What pushed the ring's slot (0 to 15).
  PushKind kind(int slot) const { return kinds_[static_cast<std::size_t>(slot)]; }

  // A step moved the stack pointer from `before` to `after`: one push or one pop (a step makes
  // at most one, and 16 slots tell +1 from -1 even across the wrap).
  void stepped(int before, int after, PushKind kind) {
    if (before == after) return;
    if ((before + 1) % CallStack::kSlots == after) {
      kinds_[static_cast<std::size_t>(before)] = kind;
      ++depth_;
    } else if (depth_ > 0) {
      --depth_;
    }
  }

 private:
  std::uint64_t depth_ = 0;
  std::array<PushKind, CallStack::kSlots> kinds_{};
};

}  // namespace nuvra
