/*
 * Produces the .edn file by copying a template line by line, putting in the base name and the
 * program words on the way. The words are first joined into strings, one for each hex selector;
 * edifLine then places them where a line carries the marker. TemplateReader looks one byte ahead,
 * which lets the copying loop stop before it asks for a line that is not there.
 */
#include "edif_writer.h"

#include <optional>

#include "fatal_error.h"
#include "source_reader.h"
#include "source_text.h"
#include "text_output.h"

namespace nuvrasm {
namespace {

constexpr std::string_view kNameMarker = "PROGROM";
constexpr std::string_view kInitMarker = "INIT_0";
constexpr std::size_t kWordsPerString = kProgramMemoryWords / kInitStrings;
constexpr int kEndOfText = 0x1A;

// Reads the template a line at a time; CR and LF each end a line, 1A ends the template.
class TemplateReader {
 public:
  explicit TemplateReader(InputFile& file) : file_(file) {}

  std::string readLine() {
    std::string line;
    for (int byte = next(); byte != '\r' && byte != '\n'; byte = next()) {
      // The last line needs its own CR or LF; a template that ends in the middle of a line is a
      // failure.
      if (byte < 0) throw FatalError::unexpected(code::kReadPastEnd);
      if (line.size() == kMaxLineBytes) throw FatalError::outOfMemory();
      line.push_back(static_cast<char>(byte));
    }
    return line;
  }

  bool atEnd() { return peek() < 0; }

 private:
  // The next byte, -1 at the end of the file or at 1A and after it.
  int peek() {
    if (!pending_) {
      const int byte = ended_ ? -1 : file_.readByte();
      ended_ = byte < 0 || byte == kEndOfText;
      pending_ = ended_ ? -1 : byte;
    }
    return *pending_;
  }
  int next() {
    const int byte = peek();
    // The -1 is left in pending_, so the end stays the end however often it is asked for.
    if (byte >= 0) pending_.reset();
    return byte;
  }

  InputFile& file_;
  std::optional<int> pending_;
  bool ended_ = false;
};

void fillInitString(std::string& line, std::size_t markerAt, const InitStrings& strings) {
  const std::size_t selectorAt = markerAt + kInitMarker.size();
  if (selectorAt >= line.size()) return;
  if (!isHexDigit(line[selectorAt])) return;
  // After INIT_0 a digit A selects strings[10], which replaces whatever stands between the next
  // two quotes. The selector can reach 15, so strings needs 16 entries.
  const int selector = hexDigitValue(line[selectorAt]);
  const std::size_t open = line.find('"', selectorAt + 1);
  if (open == std::string::npos) return;
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string::npos) return;
  line.replace(open + 1, close - open - 1, strings[static_cast<std::size_t>(selector)]);
}

}  // namespace

InitStrings initStrings(const ProgramMemory& memory) {
  InitStrings strings;
  for (std::size_t b = 0; b < kInitStrings; ++b)
    for (std::size_t p = kWordsPerString; p-- > 0;) strings[b] += memory[b * kWordsPerString + p];
  return strings;
}

std::string edifLine(std::string line, const std::string& baseName, const InitStrings& strings) {
  if (const std::size_t at = line.find(kNameMarker); at != std::string::npos)
    line.replace(at, kNameMarker.size(), baseName);
  // Lines without a digit after the marker or without two quotes after it are copied unchanged.
  if (const std::size_t at = line.find(kInitMarker); at != std::string::npos) fillInitString(line, at, strings);
  return line;
}

void writeEdif(Assembly& assembly, Platform& platform) {
  const InitStrings strings = initStrings(programMemory(assembly.lines));
  // Set before the opening, so that a missing template is not reported as a missing source.
  assembly.inputFileKind = InputFileKind::TemplateData;
  auto input = platform.openInput(std::string(kTemplateFileName));
  auto output = platform.createOutput(assembly.baseName + ".edn");
  TemplateReader reader(*input);
  // The first line is read without a test, so an empty template fails in readLine.
  do {
    writeFileLine(*output, edifLine(reader.readLine(), assembly.baseName, strings));
  } while (!reader.atEnd());
  output->close();
}

}  // namespace nuvrasm
