#include "adapter/dap/disassembly.h"

#include "processor/instruction_set.h"

namespace nuvradap {
namespace {

bool targetsAnAddress(nuvra::Operation operation) {
  using nuvra::Operation;
  switch (operation) {
    case Operation::Jump:
    case Operation::JumpZ:
    case Operation::JumpNZ:
    case Operation::JumpC:
    case Operation::JumpNC:
    case Operation::Call:
    case Operation::CallZ:
    case Operation::CallNZ:
    case Operation::CallC:
    case Operation::CallNC:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string disassembled(const nuvra::ProgramMemory& words, const nuvra::SourceMap& map, int address) {
  const nuvra::InstructionWord& word = words[static_cast<std::size_t>(address)];
  std::string text = nuvra::instructionText(word);
  if (text.empty()) return "word " + std::string(word.text());
  const nuvra::DecodedWord decoded = nuvra::decode(word);
  if (targetsAnAddress(decoded.operation) && text.size() >= 2) {
    const std::string& label = map.label(decoded.operandValue);
    if (!label.empty()) text.replace(text.size() - 2, 2, label);
  }
  return text;
}

}  // namespace nuvradap
