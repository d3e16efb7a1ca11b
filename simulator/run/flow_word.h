#pragma once
// JUMP, CALL and RETURN as coverage and profiles read them: which of the three a word is, the
// condition it goes by, and how often it was taken, from the counts of its address under each
// state of the flags.

#include <cstdint>

#include "processor/decoded_word.h"
#include "simulator/run/step_recorder.h"

namespace nuvrasim {

enum class FlowKind : std::uint8_t { None, Jump, Call, Return };
enum class FlowCondition : std::uint8_t { Always, Zero, NotZero, Carry, NotCarry };

struct FlowWord {
  FlowKind kind = FlowKind::None;
  FlowCondition condition = FlowCondition::Always;
  bool conditional() const { return kind != FlowKind::None && condition != FlowCondition::Always; }
};

FlowWord flowOf(nuvra::Operation operation);

// Whether the condition holds under flagIndex `flags`.
bool conditionHolds(FlowCondition condition, int flags);

// The runs of the word at `address` in which it was taken (all of them for an unconditional one).
std::uint64_t takenRuns(const StepRecorder& recorder, int address, FlowCondition condition);

}  // namespace nuvrasim
