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

bool conditionHolds(FlowCondition condition, char zero, char carry) {
  switch (condition) {
    case FlowCondition::Always:
      return true;
    case FlowCondition::Zero:
      return zero == '1';
    case FlowCondition::NotZero:
      return zero == '0';
    case FlowCondition::Carry:
      return carry == '1';
    case FlowCondition::NotCarry:
      return carry == '0';
  }
  return false;
}

std::uint64_t takenRuns(const StepRecorder& recorder, int address, FlowKind kind) {
  switch (kind) {
    case FlowKind::None:
      return 0;
    case FlowKind::Jump:
      return recorder.runsToTarget(address);
    case FlowKind::Call:
      return recorder.callsFrom(address).calls;
    case FlowKind::Return:
      return recorder.pops(address);
  }
  return 0;
}

}  // namespace nuvrasim
