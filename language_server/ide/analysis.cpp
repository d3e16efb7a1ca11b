#include "language_server/ide/analysis.h"

#include <algorithm>
#include <cstring>

#include "assembler/passes/address_assigner.h"
#include "assembler/passes/instruction_encoder.h"
#include "assembler/passes/operand_resolver.h"
#include "assembler/passes/source_reader.h"
#include "assembler/passes/source_report.h"
#include "common/text/line_bound.h"

namespace nuvrals {
namespace {

constexpr std::string_view kDocumentName = "document";
constexpr std::string_view kTooLarge = "document too large";
constexpr std::string_view kNoteSeparator = "; ";

// The passes' console and diagnostics lines go nowhere: the diagnostics are taken from the report.
class SilentPlatform : public nuvrasm::Platform {
 public:
  void writeLine(std::string_view) override {}
  void writeDiagnostic(std::string_view) override {}
  void writeSourceDiagnostic(std::string_view, nuvrasm::DiagnosticKind, std::string_view) override {}
  bool exists(const std::string&) override { return false; }
  std::unique_ptr<nuvrasm::InputFile> openInput(const std::string& name) override {
    throw nuvrasm::FatalError::fileNotFound().about(name);
  }
  std::unique_ptr<nuvrasm::OutputFile> createOutput(const std::string& name) override {
    throw nuvrasm::FatalError::unexpected(nuvra::code::kFileFailure).about(name);
  }
  std::string programDirectory() override { return {}; }
};

class TextInput : public nuvrasm::InputFile {
 public:
  explicit TextInput(std::string_view text) : text_(text) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t taken = std::min(size, text_.size());
    std::memcpy(buffer, text_.data(), taken);
    text_.remove_prefix(taken);
    return taken;
  }

 private:
  std::string_view text_;
};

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

Analysis::Analysis(std::string text)
    : text_(std::move(text)), lines_(text_), assembly_(std::make_unique<nuvrasm::Assembly>()) {
  if (text_.size() > kLargestDocument) {
    diagnostics_.push_back({{}, Severity::Error, std::string(kTooLarge)});
    return;
  }
  run();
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
  SilentPlatform platform;
  nuvrasm::Assembly& assembly = *assembly_;
  assembly.sourceName = assembly.openedName = kDocumentName;
  assembly.baseName = "document";
  nuvrasm::SourceReport report(platform, assembly.openedName);
  TextInput input(text_);
  try {
    nuvrasm::readSource(input, assembly, report);
  } catch (const nuvrasm::FatalError& failure) {
    // A failure that ends the reading (a line over the bound, an empty text) is the one error.
    const std::size_t line = failure.kind() == nuvra::FailureKind::OutOfMemory ? lineOverTheBound(lines_) : 0;
    diagnostics_.push_back({lines_.wholeLine(line), Severity::Error, failure.detail()});
    return;
  }
  nuvrasm::assignAddresses(assembly, report);
  nuvrasm::resolveOperands(assembly, report);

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

  bool errors = false;
  for (nuvrasm::HeldDiagnostic& held : report.takeDiagnostics()) {
    const std::size_t line = held.line - 1;
    const nuvrasm::SourceLine* row = rowOnLine(line);
    const nuvrasm::ColumnSpan span = row == nullptr ? nuvrasm::ColumnSpan{} : spanOf(*row, held.part);
    const TextRange range = span.length == 0 ? lines_.wholeLine(line) : rangeOf(*row, span);
    std::string message = std::move(held.text);
    for (const std::string& note : held.notes) message.append(kNoteSeparator).append(note);
    const bool error = held.kind == nuvrasm::DiagnosticKind::Error;
    errors |= error;
    diagnostics_.push_back({range, error ? Severity::Error : Severity::Warning, std::move(message)});
  }
  assembles_ = !errors;
}

}  // namespace nuvrals
