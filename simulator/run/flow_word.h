#pragma once
// JUMP, CALL and RETURN as coverage and profiles read them: which of the three a word is, the
// condition it goes by, and how often it was taken.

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

// Whether the condition holds for the flags as the machine holds them ('0' or '1').
bool conditionHolds(FlowCondition condition, char zero, char carry);

// The runs of the word at `address` in which it was taken: a JUMP that went to its target, a
// CALL that pushed, a RETURN that popped (in a finished recording).
std::uint64_t takenRuns(const StepRecorder& recorder, int address, FlowKind kind);

}  // namespace nuvrasim
