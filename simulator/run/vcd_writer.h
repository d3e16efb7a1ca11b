#pragma once
// The run as a value change dump (IEEE 1364 VCD), one time unit per step: time 0 holds the
// state at reset, time N the values of step N: the address and word of its instruction, the
// port signals (each strobe high only at the time of a port step of its direction; port_id,
// out_port and in_port keep their last values), the registers, the flags and the call stack's
// pointer after it. Only changes are written. A hex digit that a hand-made word or register
// does not hold is written as four x bits.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "simulator/run/collected_output.h"
#include "simulator/run/step_record.h"

namespace nuvrasim {

// One signal's value, its bits from the most significant on; only its width counts.
using VcdBits = std::array<char, 16>;

class VcdWriter {
 public:
  explicit VcdWriter(nuvra::OutputFile& sink);
  // The header and the values at reset (time 0).
  void start();
  void step(const StepRecord& record);
  // Ends the dump at the time of the last step.
  void finish();
  // Hands over the steps so far, for a sink that other lines are written to between steps.
  void flush() { out_.handOver(); }

  static constexpr int kSignals = 7 + 16 + 4;

 private:
  void change(int signal, const VcdBits& bits);

  CollectedOutput out_;
  std::array<VcdBits, kSignals> values_{};
  std::uint64_t time_ = 0;       // the time being written (steps count from 1)
  std::uint64_t lastStamp_ = 0;  // the last time that got a "#" line, 0 for the reset's
};

}  // namespace nuvrasim
