#include "adapter/dap/disassembly.h"

#include "processor/instruction_set.h"

namespace nuvradap {
std::string disassembled(const nuvra::ProgramMemory& words, const nuvra::SourceMap& map, int address) {
  const nuvra::InstructionWord& word = words[static_cast<std::size_t>(address)];
  std::string text = nuvra::instructionText(word);
  if (text.empty()) return "word " + std::string(word.text());
  const nuvra::DecodedWord decoded = nuvra::decode(word);
  if (nuvra::targetsAnAddress(decoded.operation) && text.size() >= 2) {
    const std::string& label = map.label(decoded.operandValue);
    if (!label.empty()) text.replace(text.size() - 2, 2, label);
  }
  return text;
}

}  // namespace nuvradap
