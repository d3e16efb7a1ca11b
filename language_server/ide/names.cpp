#include "language_server/ide/names.h"

#include "assembler/passes/source_text.h"

namespace nuvrals {

using nuvrasm::Keyword;
using nuvrasm::SourceLine;

bool operandMayName(const SourceLine& row) {
  return row.keyword != Keyword::None && row.keyword != Keyword::Constant && row.spans.operand2.length > 0;
}

namespace {

bool declaresConstant(const Analysis& analysis, const SourceLine& row, std::string_view name) {
  return row.keyword == Keyword::Constant && analysis.textOf(row, row.spans.operand1) == name;
}

}  // namespace

std::optional<NameKind> kindOfName(const Analysis& analysis, std::string_view name) {
  if (name.empty()) return std::nullopt;
  bool constant = false;
  for (std::size_t number = 1; number <= analysis.rows(); ++number) {
    const SourceLine& row = analysis.row(number);
    if (row.label == name) return NameKind::Label;  // a row label wins, as in the encoder
    constant |= declaresConstant(analysis, row, name);
  }
  return constant ? std::optional(NameKind::Constant) : std::nullopt;
}

std::optional<NameAt> nameAt(const Analysis& analysis, TextPoint point) {
  const SourceLine* row = analysis.rowOnLine(point.line);
  if (row == nullptr) return std::nullopt;
  const auto found = [&](nuvrasm::ColumnSpan span) -> std::optional<NameAt> {
    if (span.length == 0 || !analysis.rangeOf(*row, span).touches(point)) return std::nullopt;
    const std::string name(analysis.textOf(*row, span));
    const std::optional<NameKind> kind = kindOfName(analysis, name);
    if (!kind) return std::nullopt;
    return NameAt{name, *kind, analysis.rangeOf(*row, span)};
  };
  if (auto label = found(row->spans.label)) return label;
  if (row->keyword == Keyword::Constant) return found(row->spans.operand1);
  if (operandMayName(*row)) return found(row->spans.operand2);
  return std::nullopt;
}

const SourceLine* definingRow(const Analysis& analysis, std::string_view name, NameKind kind) {
  const SourceLine* defining = nullptr;
  for (std::size_t number = 1; number <= analysis.rows(); ++number) {
    const SourceLine& row = analysis.row(number);
    if (kind == NameKind::Label && row.label == name) defining = &row;                     // the last one
    if (kind == NameKind::Constant && declaresConstant(analysis, row, name)) return &row;  // the first one
  }
  return defining;
}

NamePlaces placesOf(const Analysis& analysis, std::string_view name, NameKind kind) {
  NamePlaces places;
  const SourceLine* defining = definingRow(analysis, name, kind);
  for (std::size_t number = 1; number <= analysis.rows(); ++number) {
    const SourceLine& row = analysis.row(number);
    if (kind == NameKind::Label && row.label == name) {
      places.declarations.push_back(analysis.rangeOf(row, row.spans.label));
    } else if (kind == NameKind::Constant && declaresConstant(analysis, row, name)) {
      places.declarations.push_back(analysis.rangeOf(row, row.spans.operand1));
    }
    if (&row == defining) places.definition = places.declarations.back();
    if (operandMayName(row) && analysis.textOf(row, row.spans.operand2) == name) {
      places.uses.push_back(analysis.rangeOf(row, row.spans.operand2));
    }
  }
  return places;
}

}  // namespace nuvrals
