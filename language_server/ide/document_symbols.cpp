#include "language_server/ide/document_symbols.h"

#include "common/text/ascii_case.h"

namespace nuvrals {

std::vector<DocumentSymbol> documentSymbols(const Analysis& analysis) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<DocumentSymbol> symbols;
  const LineIndex& lines = analysis.lines();
  std::size_t openLabel = kNone;  // the label whose range still grows
  const auto closeLabelBefore = [&](std::size_t line) {
    if (openLabel == kNone) return;
    symbols[openLabel].range.end = {line - 1, lines.line(line - 1).size()};
    openLabel = kNone;
  };
  for (std::size_t number = 1; number <= analysis.rows(); ++number) {
    const nuvrasm::SourceLine& row = analysis.row(number);
    const std::size_t line = Analysis::lineOf(row);
    if (!row.label.empty()) {
      closeLabelBefore(line);
      const std::string address = row.address == "  " ? std::string("no address") : "address " + row.address;
      symbols.push_back(
          {row.label, SymbolKind::Function, address, lines.wholeLine(line), analysis.rangeOf(row, row.spans.label)});
      openLabel = symbols.size() - 1;
    }
    if (row.keyword == nuvrasm::Keyword::Constant && row.spans.operand1.length > 0) {
      const std::string value(analysis.textOf(row, row.spans.operand2));
      symbols.push_back({std::string(analysis.textOf(row, row.spans.operand1)), SymbolKind::Constant,
                         "= " + nuvra::upperCased(value), lines.wholeLine(line),
                         analysis.rangeOf(row, row.spans.operand1)});
    }
  }
  closeLabelBefore(lines.lines());
  return symbols;
}

}  // namespace nuvrals
