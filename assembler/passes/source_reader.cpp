#include "assembler/passes/source_reader.h"

#include <algorithm>
#include <array>
#include <string>

#include "assembler/passes/line_counter.h"
#include "assembler/passes/line_end_scan.h"
#include "assembler/passes/source_text.h"
#include "assembler/passes/syntax_checker.h"
#include "assembler/platform/fatal_error.h"
#include "common/text/line_bound.h"

namespace nuvrasm {
namespace {

// Lines of the source, ended by a carriage return or a line feed; byte 1A ends the input.
// The bytes are taken in blocks and scanned for the next line end; a line that lies wholly in
// the block is handed out as a view of it, only a line that spans blocks is copied together.
class LineReader {
 public:
  LineReader(InputFile& source, std::string_view name) : source_(source), name_(name) {}

  // The line number of the line last handed out.
  std::size_t lineNumber() const { return lineNumber_; }

  // The next line without its line-end character, valid until the next call; false when the
  // input has ended. The very first read is made without testing for the end, so an empty
  // source fails here.
  bool next(std::string_view& line) {
    const bool any = available() && unread().front() != kEndOfText;
    if (firstRead_) {
      firstRead_ = false;
      if (!any) throw FatalError::unexpected(code::kReadPastEnd).about(std::string(name_)).because("the file is empty");
    }
    if (!any) {
      ended_ = true;
      return false;
    }
    spanning_.clear();
    while (available()) {
      const std::string_view rest = unread();
      const std::size_t length = lengthBeforeLineEnd(rest);
      if (spanning_.size() + length > nuvra::kLineBound) throw lineTooLong();
      const std::string_view piece = rest.substr(0, length);
      next_ += length;
      if (length == rest.size()) {
        spanning_ += piece;  // the block ends inside the line
        continue;
      }
      lineNumber_ = lines_.current();
      if (rest[length] == kEndOfText) {
        ended_ = true;
      } else {
        lines_.passLineEnd(rest[length], spanning_.size() + length);
        ++next_;  // the line end belongs to no line
      }
      line = spanning_.empty() ? piece : std::string_view(spanning_ += piece);
      return true;
    }
    lineNumber_ = lines_.current();
    line = spanning_;
    return true;  // the last line had no line end
  }

 private:
  FatalError lineTooLong() const {
    return FatalError::outOfMemory().about(std::string(name_)).because(nuvra::lineOverTheBound(lines_.current()));
  }

  // Whether a byte is there to look at, reading the next block when the last is used up.
  bool available() {
    if (next_ < filled_) return true;
    if (ended_) return false;
    next_ = 0;
    filled_ = std::min(source_.read(buffer_.data(), buffer_.size()), buffer_.size());
    ended_ = filled_ == 0;
    return !ended_;
  }
  // The bytes of the block not yet taken.
  std::string_view unread() const { return std::string_view(buffer_.data(), filled_).substr(next_); }

  InputFile& source_;
  std::string_view name_;
  LineCounter lines_;
  std::size_t lineNumber_ = 0;
  std::array<char, 4096> buffer_;
  std::string spanning_;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  bool firstRead_ = true;
  bool ended_ = false;
};

// The next line as LineReader::next gives it. After the console's error, the rest of the source
// is read for the diagnostics alone: a failure there (a read error, a line over the bound) ends
// the reading quietly, since the run already ends with the console's error.
bool nextLine(LineReader& reader, std::string_view& line, const SourceReport& report) {
  if (report.consoleOpen()) return reader.next(line);
  try {
    return reader.next(line);
  } catch (const FatalError&) {
    return false;
  }
}

ColumnSpan spanIn(std::string_view line, std::string_view part) {
  return {static_cast<std::size_t>(part.data() - line.data()), part.size()};
}

// The spans of the instruction's parts, cut as the syntax checker cuts them.
void recordInstructionSpans(std::string_view line, std::string_view instructionText, SourceLine& row) {
  RowSpans& spans = row.spans;
  if (row.keyword == Keyword::None) {
    const std::size_t end = instructionText.find_first_of(" \t");
    spans.keyword = spanIn(line, instructionText.substr(0, end));
    return;
  }
  spans.keyword = spanIn(line, instructionText.substr(0, keywordText(row.keyword).size()));
  const std::string_view operands = trimBoth(instructionText.substr(spans.keyword.length));
  const std::size_t comma = operands.find(',');
  if (comma == std::string_view::npos && entryOf(row.keyword).group == KeywordGroup::Flow) {
    spans.operand2 = spanIn(line, operands);
    return;
  }
  spans.operand1 = spanIn(line, trimBoth(operands.substr(0, comma)));
  if (comma != std::string_view::npos) spans.operand2 = spanIn(line, trimBoth(operands.substr(comma + 1)));
}

}  // namespace

PassOutcome splitLine(std::string_view line, SourceLine& row, SourceReport& report) {
  const std::string_view whole = line;
  const std::size_t semicolon = line.find(';');
  if (semicolon != std::string_view::npos) {
    row.comment = line.substr(semicolon + 1);
    row.spans.comment = spanIn(whole, line.substr(semicolon + 1));
    line = line.substr(0, semicolon);
  }
  if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    row.label = line.substr(0, colon);
    row.spans.label = spanIn(whole, trimBoth(line.substr(0, colon)));
    line.remove_prefix(colon + 1);
  }
  const std::string_view instructionText = trimStart(line);
  if (instructionText.empty()) return PassOutcome::Clean;
  const PassOutcome outcome = checkInstruction(instructionText, row, report);
  recordInstructionSpans(whole, trimBoth(instructionText), row);
  return outcome;
}

PassOutcome readSource(InputFile& source, Assembly& assembly, SourceReport& report) {
  LineReader reader(source, assembly.openedName);
  PassOutcome outcome = PassOutcome::Clean;
  std::string_view line;
  while (nextLine(reader, line, report)) {
    if (line.empty()) continue;
    const std::size_t number = assembly.lines.addRow();
    SourceLine& row = assembly.lines.row(number);
    row.lineNumber = reader.lineNumber();
    report.writeLine(line);
    const PassOutcome split = splitLine(line, row, report);
    row.faulty = split == PassOutcome::SourceError;
    // Once the console's error is out, the row limit ends the reading without a block of its own.
    if (report.consoleOpen() && (split | checkRowLimit(number, row.lineNumber, report)) == PassOutcome::SourceError) {
      report.shutConsole();
      outcome = PassOutcome::SourceError;
    }
    if (split == PassOutcome::SourceError) outcome = PassOutcome::SourceError;
    if (number == LineTable::kCapacity) break;
  }
  return outcome;
}

}  // namespace nuvrasm
