#include "language_server/ide/formatting.h"

#include "assembler/output/formatted_source_writer.h"

namespace nuvrals {
namespace {

constexpr std::string_view kHoldsEndOfText =
    "the document holds a 1A byte, which ends the assembler's reading; it is not formatted";
constexpr std::string_view kDoesNotAssemble =
    "the document does not assemble; it is formatted once its errors are mended";

}  // namespace

Formatting formatDocument(const Analysis& analysis) {
  if (analysis.text().find('\x1A') != std::string::npos) return {{}, std::string(kHoldsEndOfText)};
  if (!analysis.assembles()) return {{}, std::string(kDoesNotAssemble)};
  Formatting formatting;
  const nuvrasm::ColumnWidths widths = nuvrasm::computeColumnWidths(analysis.assembly().lines);
  std::string formatted;
  for (std::size_t number = 1; number <= analysis.rows(); ++number) {
    const nuvrasm::SourceLine& row = analysis.row(number);
    formatted.clear();
    nuvrasm::appendFormattedLine(formatted, row, widths);
    const std::size_t line = Analysis::lineOf(row);
    if (analysis.lines().line(line) != formatted)
      formatting.edits.push_back({analysis.lines().wholeLine(line), formatted});
  }
  return formatting;
}

}  // namespace nuvrals
