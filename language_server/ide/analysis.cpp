#include "language_server/ide/analysis.h"

#include <algorithm>

#include "assembler/in_memory/assemble_source.h"
#include "assembler/passes/instruction_encoder.h"
#include "common/text/line_bound.h"

namespace nuvrals {
namespace {

constexpr std::string_view kDocumentName = "document";
constexpr std::string_view kTooLarge = "document too large";
constexpr std::string_view kNoteSeparator = "; ";

nuvrasm::ColumnSpan spanOf(const nuvrasm::SourceLine& row, nuvrasm::RowPart part) {
  switch (part) {
    case nuvrasm::RowPart::Label:
      return row.spans.label;
    case nuvrasm::RowPart::Keyword:
      return row.spans.keyword;
    case nuvrasm::RowPart::Operand1:
      return row.spans.operand1;
    case nuvrasm::RowPart::Operand2:
      return row.spans.operand2;
    case nuvrasm::RowPart::Line:
      break;
  }
  return {};
}

// The first line longer than the bound, which ended the reading.
std::size_t lineOverTheBound(const LineIndex& lines) {
  for (std::size_t number = 0; number < lines.lines(); ++number) {
    if (lines.line(number).size() > nuvra::kLineBound) return number;
  }
  return 0;
}

}  // namespace

// A document too large to read gets no line index either: it has no place to point at.
Analysis::Analysis(std::string text)
    : text_(std::move(text)), lines_(text_.size() > kLargestDocument ? std::string_view() : std::string_view(text_)) {
  if (text_.size() > kLargestDocument) {
    diagnostics_.push_back({{}, Severity::Error, std::string(kTooLarge)});
  } else {
    run();
  }
  if (!assembly_) assembly_ = std::make_unique<nuvrasm::Assembly>();  // no rows
}

const nuvrasm::SourceLine* Analysis::rowOnLine(std::size_t line) const {
  return line < rowOnLine_.size() ? rowOnLine_[line] : nullptr;
}

TextRange Analysis::rangeOf(const nuvrasm::SourceLine& row, nuvrasm::ColumnSpan span) const {
  const std::size_t line = lineOf(row);
  return {{line, span.start}, {line, span.start + span.length}};
}

std::string_view Analysis::textOf(const nuvrasm::SourceLine& row, nuvrasm::ColumnSpan span) const {
  return lines_.line(lineOf(row)).substr(std::min(span.start, lines_.line(lineOf(row)).size()), span.length);
}

void Analysis::run() {
  nuvrasm::SourceRecord record;
  try {
    record = nuvrasm::recordSource(text_, kDocumentName);
  } catch (const nuvrasm::FatalError& failure) {
    // A failure that ends the reading (a line over the bound, an empty text) is the one error.
    const std::size_t line = failure.kind() == nuvra::FailureKind::OutOfMemory ? lineOverTheBound(lines_) : 0;
    diagnostics_.push_back({lines_.wholeLine(line), Severity::Error, failure.detail()});
    return;
  }
  assembly_ = std::move(record.assembly);
  nuvrasm::Assembly& assembly = *assembly_;

  rowOnLine_.assign(lines_.lines(), nullptr);
  for (std::size_t number = 1; number <= assembly.lines.rows(); ++number) {
    const nuvrasm::SourceLine& row = assembly.lines.row(number);
    if (lineOf(row) < rowOnLine_.size()) rowOnLine_[lineOf(row)] = &row;
  }
  const nuvrasm::LabelValues labels(assembly.lines, assembly.constants);
  for (std::size_t number = 1; number <= assembly.lines.rows(); ++number) {
    nuvrasm::SourceLine& row = assembly.lines.row(number);
    if (!row.faulty && nuvrasm::isMnemonic(row.keyword)) row.code = nuvrasm::encodeInstruction(row, labels);
  }

  for (nuvrasm::HeldDiagnostic& held : record.diagnostics) {
    const std::size_t line = held.line - 1;
    const nuvrasm::SourceLine* row = rowOnLine(line);
    const nuvrasm::ColumnSpan span = row == nullptr ? nuvrasm::ColumnSpan{} : spanOf(*row, held.part);
    const TextRange range = span.length == 0 ? lines_.wholeLine(line) : rangeOf(*row, span);
    std::string message = std::move(held.text);
    for (const std::string& note : held.notes) message.append(kNoteSeparator).append(note);
    const bool error = held.kind == nuvrasm::DiagnosticKind::Error;
    diagnostics_.push_back({range, error ? Severity::Error : Severity::Warning, std::move(message)});
  }
  assembles_ = !record.sourceError;
}

}  // namespace nuvrals
