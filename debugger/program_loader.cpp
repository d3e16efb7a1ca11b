/*
 * Cuts a fixed table of words out of text lines by column position alone, so the separators are
 * never looked at. A missing line throws, and the caller never gets a partly filled table.
 */
#include "program_loader.h"

#include <string_view>

#include "fatal_error.h"

namespace nuvradbg {
namespace {

constexpr int kHeaderLines = 6;
constexpr int kDataLines = 16;
constexpr int kWordsPerLine = 16;
constexpr std::size_t kColumnStep = 6;  // four characters of word, then ", "
constexpr std::size_t kWordLength = 4;

std::string nextLine(LineReader& file) {
  auto line = file.readLine();
  if (!line) throw FatalError::unexpected(code::kReadPastEnd);
  return std::move(*line);
}

}  // namespace

ProgramMemory loadProgram(LineReader& file) {
  for (int i = 0; i < kHeaderLines; ++i) nextLine(file);

  ProgramMemory memory{};
  for (int l = 0; l < kDataLines; ++l) {
    const std::string line = nextLine(file);
    const std::string_view text = line;
    for (int w = 0; w < kWordsPerLine; ++w) {
      const std::size_t column = kColumnStep * w;
      // The test keeps substr from throwing on a start past the end. With 8 characters, word 1
      // gets the last two and word 2, at column 12, is empty.
      const std::string_view word = column < text.size() ? text.substr(column, kWordLength) : std::string_view{};
      memory[kWordsPerLine * l + w] = InstructionWord::from(word);
    }
  }
  return memory;
}

}  // namespace nuvradbg
