#include "source_reader.h"

#include <array>
#include <string>

#include "fatal_error.h"
#include "source_text.h"
#include "syntax_checker.h"

namespace nuvrasm {
namespace {

// Lines of the source, ended by a carriage return or a line feed; byte 1A ends the input.
// The bytes are taken in blocks and scanned for the next line end.
class LineReader {
 public:
  explicit LineReader(InputFile& source) : source_(source) {}

  // The next line without its line-end character; false when the input has ended. The very
  // first read is made without testing for the end, so an empty source fails here.
  bool next(std::string& line) {
    line.clear();
    const bool any = available() && buffer_[next_] != kEndOfText;
    if (firstRead_) {
      firstRead_ = false;
      if (!any) throw FatalError::unexpected(code::kReadPastEnd);
    }
    if (!any) {
      ended_ = true;
      return false;
    }
    while (available()) {
      const char* const start = buffer_ + next_;
      const char* const end = buffer_ + filled_;
      const char* stop = start;
      while (stop != end && !kEndsLine[static_cast<unsigned char>(*stop)]) ++stop;
      const auto length = static_cast<std::size_t>(stop - start);
      if (line.size() + length > kMaxLineBytes) throw FatalError::outOfMemory();
      line.append(start, length);
      next_ += length;
      if (stop == end) continue;
      if (*stop == kEndOfText) {
        ended_ = true;
      } else {
        ++next_;  // the line end belongs to no line
      }
      return true;
    }
    return true;  // the last line had no line end
  }

 private:
  // Whether a byte is there to look at, reading the next block when the last is used up.
  bool available() {
    if (next_ < filled_) return true;
    if (ended_) return false;
    next_ = 0;
    filled_ = source_.read(buffer_, sizeof buffer_);
    ended_ = filled_ == 0;
    return !ended_;
  }

  static constexpr char kEndOfText = 0x1A;
  static constexpr auto kEndsLine = [] {
    std::array<bool, 256> ends{};
    ends['\r'] = ends['\n'] = ends[kEndOfText] = true;
    return ends;
  }();
  InputFile& source_;
  char buffer_[4096];
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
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
