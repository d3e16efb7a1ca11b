#include "source_reader.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "fatal_error.h"
#include "source_text.h"
#include "syntax_checker.h"

namespace nuvrasm {
namespace {

// Lines of the source, ended by a carriage return or a line feed; byte 1A ends the input.
// The bytes are taken in blocks and scanned for the next line end; a line that lies wholly in
// the block is handed out as a view of it, only a line that spans blocks is copied together.
class LineReader {
 public:
  explicit LineReader(InputFile& source) : source_(source) {}

  // The next line without its line-end character, valid until the next call; false when the
  // input has ended. The very first read is made without testing for the end, so an empty
  // source fails here.
  bool next(std::string_view& line) {
    const bool any = available() && buffer_[next_] != kEndOfText;
    if (firstRead_) {
      firstRead_ = false;
      if (!any) throw FatalError::unexpected(code::kReadPastEnd);
    }
    if (!any) {
      ended_ = true;
      return false;
    }
    spanning_.clear();
    while (available()) {
      const char* const start = buffer_ + next_;
      const char* const stop = findLineEnd(start, buffer_ + filled_);
      const auto length = static_cast<std::size_t>(stop - start);
      if (spanning_.size() + length > kMaxLineBytes) throw FatalError::outOfMemory();
      next_ += length;
      if (stop == buffer_ + filled_) {
        spanning_.append(start, length);  // the block ends inside the line
        continue;
      }
      if (*stop == kEndOfText) {
        ended_ = true;
      } else {
        ++next_;  // the line end belongs to no line
      }
      line = spanning_.empty() ? std::string_view(start, length) : std::string_view(spanning_.append(start, length));
      return true;
    }
    line = spanning_;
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

  // The first CR, LF or 1A in [from, end), or end. Every line end is below 1B, so eight bytes
  // at a time are passed over while none of them is, and the first byte below 1B is found
  // from the test's bits.
  static const char* findLineEnd(const char* from, const char* end) {
    while (end - from >= 8) {
      const std::uint64_t below = bytesBelowLineEndLimit(from);
      if (below == 0) {
        from += 8;
        continue;
      }
      from += firstMarkedByte(below);  // a line end, or a tab
      if (kEndsLine[static_cast<unsigned char>(*from)]) return from;
      ++from;
    }
    while (from != end && !kEndsLine[static_cast<unsigned char>(*from)]) ++from;
    return from;
  }

  // The position (0 to 7) of the first byte whose high bit is set in `marks`.
  static int firstMarkedByte(std::uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(marks) / 8;
    return std::countl_zero(marks) / 8;
  }

  // The classic test for a byte below n over the eight bytes at `at`: the high bit of each
  // such byte is set in the result. Every such byte is marked; a borrow may mark a neighbour
  // too, so the first mark is at or before the first such byte, and the caller checks it.
  static std::uint64_t bytesBelowLineEndLimit(const char* at) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return (word - kOnes * (kEndOfText + 1)) & ~word & kHighBits;
  }

  static constexpr char kEndOfText = 0x1A;
  static constexpr auto kEndsLine = [] {
    std::array<bool, 256> ends{};
    ends['\r'] = ends['\n'] = ends[kEndOfText] = true;
    return ends;
  }();
  InputFile& source_;
  char buffer_[4096];
  std::string spanning_;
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
  std::string_view line;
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
