#pragma once
// What a run must have done, checked once it is over: the values written to a port, in order
// (--expect-output PORT=V[,V]...), and a register or flag at the end (--expect NAME=VALUE).
// Each failed expectation is one sentence for standard error.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/run/port_values.h"

namespace nuvrasim {

struct OutputExpectation {
  ByteText port{};
  std::vector<ByteText> values;
};

// A register (index 0 to 15) or a flag at the end of the run.
struct StateExpectation {
  enum class Item { Register, Carry, Zero, InterruptEnabled };
  Item item = Item::Register;
  int index = 0;     // the register's number
  ByteText value{};  // a register's two digits; a flag's digit in value[0]
  std::string name;  // as the failure names it: "s3", "sA", "carry", "zero", "interrupt_enabled"
  bool sameItem(const StateExpectation& other) const { return item == other.item && index == other.index; }
};

// Each throws UsageError naming the option and what is wrong with `text`.
OutputExpectation parseExpectOutput(std::string_view text);
StateExpectation parseExpect(std::string_view text);

// The state the run ended in.
struct EndState {
  const std::array<ByteText, 16>* registers = nullptr;
  char carry = '0';
  char zero = '0';
  char interruptEnabled = '0';
};

// Follows the outputs to the ports that have an expectation, as the run hands them over.
class OutputChecks {
 public:
  explicit OutputChecks(std::vector<OutputExpectation> expectations);
  void record(std::uint64_t step, ByteText port, ByteText value) {
    const int slot = slotOf_[portIndex(port)];
    if (slot >= 0) [[unlikely]]
      recordAt(static_cast<std::size_t>(slot), step, value);
  }
  // One sentence per port whose outputs differ from the expected ones.
  std::vector<std::string> failures() const;

 private:
  struct Seen {
    std::uint64_t count = 0;
    bool differs = false;
    std::uint64_t position = 0;  // of the first value that differs, counted from 0
    std::uint64_t step = 0;      // and its step
    ByteText got{};
  };
  static std::size_t portIndex(ByteText port);
  void recordAt(std::size_t slot, std::uint64_t step, ByteText value);

  std::vector<OutputExpectation> expectations_;
  std::vector<Seen> seen_;
  std::array<int, 257> slotOf_{};  // by port value; the last for a port that is no two hex digits
};

// One sentence per register or flag that does not hold its expected value.
std::vector<std::string> stateFailures(const std::vector<StateExpectation>& expectations, const EndState& state);

}  // namespace nuvrasim
