#pragma once
// The call stack of CALL and RETURN, which the forced interrupt and RETURNI share.

#include <array>

namespace nuvra {

// The 16-slot ring of return addresses (0 to 256). Never refuses a push or a pop; a wrap is
// marked, and the marks are reported and cleared at the end of the step.
class CallStack {
 public:
  static constexpr int kSlots = 16;

  void push(int address) {
    slots_[pointer_] = address;
    if (++pointer_ == kSlots) {
      pointer_ = 0;
      rolledOver_ = true;
    }
  }
  int pop() {
    if (--pointer_ < 0) {
      pointer_ = kSlots - 1;
      rolledUnder_ = true;
    }
    return slots_[pointer_];
  }
  int stackPointer() const { return pointer_; }
  int slot(int index) const { return slots_.at(index); }
  bool rolledOver() const { return rolledOver_; }
  bool rolledUnder() const { return rolledUnder_; }
  bool wrapped() const { return rolledOver_ || rolledUnder_; }
  void clearMarks() { rolledOver_ = rolledUnder_ = false; }

 private:
  std::array<int, kSlots> slots_{};
  int pointer_ = 0;
  bool rolledOver_ = false;
  bool rolledUnder_ = false;
};

}  // namespace nuvra
