#include "simulator/run/flow_word.h"

namespace nuvrasim {

FlowWord flowOf(nuvra::Operation operation) {
  using nuvra::Operation;
  switch (operation) {
    case Operation::Jump:
      return {FlowKind::Jump, FlowCondition::Always};
    case Operation::JumpZ:
      return {FlowKind::Jump, FlowCondition::Zero};
    case Operation::JumpNZ:
      return {FlowKind::Jump, FlowCondition::NotZero};
    case Operation::JumpC:
      return {FlowKind::Jump, FlowCondition::Carry};
    case Operation::JumpNC:
      return {FlowKind::Jump, FlowCondition::NotCarry};
    case Operation::Call:
      return {FlowKind::Call, FlowCondition::Always};
    case Operation::CallZ:
      return {FlowKind::Call, FlowCondition::Zero};
    case Operation::CallNZ:
      return {FlowKind::Call, FlowCondition::NotZero};
    case Operation::CallC:
      return {FlowKind::Call, FlowCondition::Carry};
    case Operation::CallNC:
      return {FlowKind::Call, FlowCondition::NotCarry};
    case Operation::Return:
      return {FlowKind::Return, FlowCondition::Always};
    case Operation::ReturnZ:
      return {FlowKind::Return, FlowCondition::Zero};
    case Operation::ReturnNZ:
      return {FlowKind::Return, FlowCondition::NotZero};
    case Operation::ReturnC:
      return {FlowKind::Return, FlowCondition::Carry};
    case Operation::ReturnNC:
      return {FlowKind::Return, FlowCondition::NotCarry};
    default:
      return {};
  }
}

bool conditionHolds(FlowCondition condition, int flags) {
  const bool zero = (flags & 2) != 0;
  const bool carry = (flags & 1) != 0;
  switch (condition) {
    case FlowCondition::Always:
      return true;
    case FlowCondition::Zero:
      return zero;
    case FlowCondition::NotZero:
      return !zero;
    case FlowCondition::Carry:
      return carry;
    case FlowCondition::NotCarry:
      return !carry;
  }
  return false;
}

std::uint64_t takenRuns(const StepRecorder& recorder, int address, FlowCondition condition) {
  std::uint64_t taken = 0;
  for (int flags = 0; flags < kFlagStates; ++flags)
    if (conditionHolds(condition, flags)) taken += recorder.runs(address, flags);
  return taken;
}

}  // namespace nuvrasim
