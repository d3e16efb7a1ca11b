#include "assembler/passes/program_encoding.h"

#include "assembler/passes/instruction_encoder.h"
#include "assembler/platform/fatal_error.h"
#include "common/text/hex_digits.h"

namespace nuvrasm {
namespace {

constexpr std::string_view kEmptyWord = "0000";

class WordSequence {
 public:
  explicit WordSequence(ProgramMemoryText& memory) : memory_(memory) {}
  std::size_t counter() const { return counter_; }
  void emit(std::string_view word) {
    if (counter_ >= kProgramMemoryWords) throw FatalError::outOfLimits();
    memory_[counter_++] = word;
  }

 private:
  ProgramMemoryText& memory_;
  std::size_t counter_ = 0;
};

}  // namespace

void encodeRows(Assembly& assembly) {
  const LabelValues labels(assembly.lines, assembly.constants);
  for (std::size_t i = 1; i <= assembly.lines.lastRowToWalk(); ++i) {
    SourceLine& row = assembly.lines.row(i);
    row.code = encodeInstruction(row, labels);
  }
}

ProgramMemoryText programMemory(const LineTable& lines) {
  ProgramMemoryText memory;
  WordSequence words(memory);
  for (std::size_t i = 1; i <= lines.lastRowToWalk(); ++i) {
    const SourceLine& row = lines.row(i);
    const int address = nuvra::twoDigitValue(row.address);
    while (address > static_cast<int>(words.counter())) words.emit(kEmptyWord);
    if (!row.code.empty()) words.emit(row.code);
  }
  while (words.counter() < kProgramMemoryWords) words.emit(kEmptyWord);
  return memory;
}

}  // namespace nuvrasm
