#include "processor/processor.h"

#include "common/failure/fatal_error.h"
#include "processor/digit_lookup.h"
#include "processor/instruction_set.h"

namespace nuvra {
namespace {

constexpr int kAddressAfterLast = 256;  // where execution goes on after an instruction at FF

RunnableWord runnableWord(const DecodedWord& decoded, int address) {
  RunnableWord word{decoded};
  if (decoded.operation == Operation::Unclaimed)
    word.following = static_cast<std::uint8_t>(address);  // nothing changes: the same word again
  else if (decoded.registerOutOfLimits || address == kProgramWords - 1)
    word.decoded.operation = Operation::FullStepOnly;
  else
    word.following = static_cast<std::uint8_t>(address + 1);
  return word;
}

}  // namespace

Processor::Processor(const ProgramMemory& memory, const MachineState& state) : memory_(memory), state_(state) {
  for (int i = 0; i < kProgramWords; ++i) {
    decoded_[i] = decode(memory_[i]);
    runnable_[i] = runnableWord(decoded_[i], i);
  }
}

void Processor::setBreaks(const std::bitset<kProgramWords>& at) {
  breaks_ = at;
  for (int i = 0; i < kProgramWords; ++i) {
    runnable_[i] = runnableWord(decoded_[i], i);
    if (at[static_cast<std::size_t>(i)]) runnable_[i].decoded.operation = Operation::FullStepOnly;
  }
}

PortOperation Processor::execute() {
  const int index = lookup::byteValue(state_.currentAddress);
  state_.instruction = memory_[index];
  return nuvra::execute(decoded_[index], state_, index + 1);
}

StepWarnings Processor::advance() {
  StepWarnings warnings;
  int index = state_.nextAddress;
  if (static_cast<unsigned>(index) >= kProgramWords) [[unlikely]] {
    if (index != kAddressAfterLast) throw FatalError::outOfLimits();
    index = 0;
    warnings.counterRolledOver = true;
  }
  state_.currentAddress = lookup::byteText(index);
  warnings.stackRolledOver = state_.callStack.rolledOver();
  warnings.stackRolledUnder = state_.callStack.rolledUnder();
  state_.callStack.clearMarks();
  if (warnings.any()) state_.runMode = RunMode::SingleStep;
  return warnings;
}

}  // namespace nuvra
