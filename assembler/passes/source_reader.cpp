#include "assembler/passes/source_reader.h"

#include <optional>
#include <string>

#include "assembler/passes/source_text.h"
#include "assembler/passes/syntax_checker.h"
#include "assembler/platform/fatal_error.h"
#include "common/files/line_splitter.h"

namespace nuvrasm {
namespace {

// Lines of the source: a carriage return or a line feed ends a line, byte 1A ends the input.
class SourceLines {
 public:
  SourceLines(InputFile& source, std::string_view name)
      : name_(name), input_(source, kReadBlock), lines_(input_, rules(name_)) {}

  // The line number of the line last handed out.
  std::size_t lineNumber() const { return lineNumber_; }

  // The next line without its line-end character, valid until the next call; false when the
  // input has ended. An empty source fails at the first call.
  bool next(std::string_view& line) {
    const std::optional<nuvra::LineSplitter::Line> taken = lines_.next();
    if (firstRead_) {
      firstRead_ = false;
      if (!taken)
        throw FatalError::unexpected(code::kReadPastEnd).about(std::string(name_)).because("the file is empty");
    }
    if (!taken) return false;
    line = taken->text;
    lineNumber_ = taken->number;
    return true;
  }

 private:
  static nuvra::LineRules rules(std::string_view name) {
    nuvra::LineRules rules = nuvra::kEditorLines;
    rules.fileName = name;
    return rules;
  }

  std::string_view name_;
  nuvra::InputBuffer input_;
  nuvra::LineSplitter lines_;
  std::size_t lineNumber_ = 0;
  bool firstRead_ = true;
};

// The next line as SourceLines::next gives it. After the console's error, the rest of the source
// is read for the diagnostics alone: a failure there (a read error, a line over the bound) ends
// the reading quietly, since the run already ends with the console's error.
bool nextLine(SourceLines& reader, std::string_view& line, const SourceReport& report) {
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
  SourceLines reader(source, assembly.openedName);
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
