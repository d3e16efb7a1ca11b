#pragma once
// The trace as JSON Lines: one object per executed step, its keys always in the same order:
// step, address, word, text, label (where the listing names the address), registers, carry,
// zero, interrupt_enabled, stack_pointer, then for a port operation port, value and direction, and for the
// first step after a forced interrupt "interrupt": true. Each line is built once, straight into
// the collected output.

#include <string>
#include <string_view>

#include "simulator/run/collected_output.h"
#include "simulator/run/step_record.h"

namespace nuvrasim {

// `text` as the body of a JSON string: quote, backslash and control bytes escaped, and every
// byte that is not ASCII (of a hand-made word) written as \u00XX.
void appendJsonString(std::string& out, std::string_view text);

class JsonTraceWriter {
 public:
  explicit JsonTraceWriter(nuvra::OutputFile& sink) : out_(sink) {}
  void step(const StepRecord& record);
  // Hands over what is collected; the sink decides when the file is complete.
  void finish() { out_.handOver(); }
  // Hands over the steps so far, for a sink that other lines are written to between steps.
  void flush() { out_.handOver(); }

 private:
  CollectedOutput out_;
};

}  // namespace nuvrasim
