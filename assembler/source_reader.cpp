#include "source_reader.h"

#include <string>

#include "fatal_error.h"
#include "source_text.h"
#include "syntax_checker.h"

namespace nuvrasm {
namespace {

constexpr int kEndOfText = 0x1A;

// Lines of the source, ended by a carriage return or a line feed; byte 1A ends the input.
class LineReader {
 public:
  explicit LineReader(InputFile& source) : source_(source) {}

  // The next line without its line-end character; false when the input has ended. The very
  // first read is made without testing for the end, so an empty source fails here.
  bool next(std::string& line) {
    line.clear();
    int byte = nextByte();
    if (firstRead_) {
      firstRead_ = false;
      if (byte < 0) throw FatalError::unexpected(code::kReadPastEnd);
    }
    if (byte < 0) return false;
    while (byte >= 0 && byte != '\r' && byte != '\n') {
      if (line.size() == kMaxLineBytes) throw FatalError::outOfMemory();
      line.push_back(static_cast<char>(byte));
      byte = nextByte();
    }
    return true;
  }

 private:
  int nextByte() {
    if (ended_) return -1;
    const int byte = source_.readByte();
    if (byte < 0 || byte == kEndOfText) {
      ended_ = true;
      return -1;
    }
    return byte;
  }

  InputFile& source_;
  bool firstRead_ = true;
  bool ended_ = false;
};

}  // namespace

bool splitLine(std::string_view line, SourceLine& row, Platform& platform) {
  const std::size_t semicolon = line.find(';');
  if (semicolon != std::string_view::npos) {
    row.comment = line.substr(semicolon + 1);
    line = line.substr(0, semicolon);
  }
  if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    row.label = line.substr(0, colon);
    line.remove_prefix(colon + 1);
  }
  const std::string_view instructionText = trimStart(line);
  if (instructionText.empty()) return false;
  return checkInstruction(instructionText, row, platform);
}

PassOutcome readSource(InputFile& source, Assembly& assembly, Platform& platform) {
  LineReader reader(source);
  std::string line;
  while (reader.next(line)) {
    if (line.empty()) continue;
    const std::size_t number = assembly.lines.addRow();
    platform.writeLine(line);
    bool printedError = splitLine(line, assembly.lines.row(number), platform);
    if (checkRowLimit(number, platform)) printedError = true;
    if (printedError) return PassOutcome::SourceError;
  }
  return PassOutcome::Clean;
}

}  // namespace nuvrasm
