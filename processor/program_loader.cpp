#include "processor/program_loader.h"

#include <string_view>

#include "common/failure/fatal_error.h"
#include "common/text/line_bound.h"

namespace nuvra {
namespace {

constexpr int kHeaderLines = 6;
constexpr int kDataLines = 16;
constexpr int kWordsPerLine = 16;
constexpr std::size_t kColumnStep = 6;  // four characters of word, then ", "
constexpr std::size_t kWordLength = 4;

constexpr int kFileLines = kHeaderLines + kDataLines;

// The file's next line; `linesRead` counts the lines read so far, for the failure's sentence.
std::string nextLine(LineReader& file, std::size_t& linesRead) {
  std::optional<std::string> line = readCountedLine(file, linesRead);
  if (!line) {
    throw FatalError::unexpected(code::kReadPastEnd)
        .because("the file has only " + std::to_string(linesRead) + (linesRead == 1 ? " line" : " lines") + "; " +
                 std::to_string(kFileLines) + " are needed");
  }
  return std::move(*line);
}

}  // namespace

std::optional<std::string> readCountedLine(LineReader& file, std::size_t& linesRead) {
  std::optional<std::string> line;
  try {
    line = file.readLine();
  } catch (FatalError& failure) {
    if (failure.kind() == FailureKind::OutOfMemory && failure.detail().empty())
      failure.because(nuvra::lineOverTheBound(linesRead + 1));
    throw;
  }
  if (line) ++linesRead;
  return line;
}

ProgramMemory loadProgram(LineReader& file) {
  std::size_t linesRead = 0;
  for (int i = 0; i < kHeaderLines; ++i) nextLine(file, linesRead);

  ProgramMemory memory{};
  for (int l = 0; l < kDataLines; ++l) {
    const std::string line = nextLine(file, linesRead);
    const std::string_view text = line;
    for (int w = 0; w < kWordsPerLine; ++w) {
      const std::size_t column = kColumnStep * w;
      const std::string_view word = column < text.size() ? text.substr(column, kWordLength) : std::string_view{};
      memory[kWordsPerLine * l + w] = InstructionWord::from(word);
    }
  }
  return memory;
}

}  // namespace nuvra
