#include "language_server/ide/hover.h"

#include <algorithm>

#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"
#include "language_server/ide/instruction_help.h"
#include "language_server/ide/names.h"

namespace nuvrals {
namespace {

using nuvrasm::ColumnSpan;
using nuvrasm::Keyword;
using nuvrasm::SourceLine;

bool isTwoHexDigits(std::string_view text) {
  return text.size() == 2 && nuvra::isHexDigit(nuvra::upperCase(text[0])) &&
         nuvra::isHexDigit(nuvra::upperCase(text[1]));
}

int valueOf(std::string_view digits) { return nuvra::twoDigitValue(nuvra::upperCased(digits)); }

bool isRegister(std::string_view text) {
  return text.size() == 2 && nuvra::upperCase(text[0]) == 'S' && nuvra::isHexDigit(nuvra::upperCase(text[1]));
}

// The instruction as the source writes it, from its keyword to the end of its last operand.
std::string_view instructionAsWritten(const Analysis& analysis, const SourceLine& row) {
  const ColumnSpan keyword = row.spans.keyword;
  std::size_t end = keyword.start + keyword.length;
  for (const ColumnSpan operand : {row.spans.operand1, row.spans.operand2}) {
    if (operand.length > 0) end = std::max(end, operand.start + operand.length);
  }
  return analysis.textOf(row, {keyword.start, end - keyword.start});
}

std::string keywordHover(const Analysis& analysis, const SourceLine& row) {
  const KeywordHelp& help = helpFor(row.keyword);
  std::string text = std::string(help.forms) + ": " + std::string(help.summary);
  if (!row.code.empty()) {
    text += "\n" + row.address + ": " + row.code + "  " + std::string(instructionAsWritten(analysis, row));
  }
  return text;
}

std::string nameHover(const Analysis& analysis, const std::string& name, NameKind kind) {
  const SourceLine* defining = definingRow(analysis, name, kind);
  const std::string line = std::to_string(defining->lineNumber);
  if (kind == NameKind::Constant) {
    const std::string_view value = analysis.textOf(*defining, defining->spans.operand2);
    std::string text = "CONSTANT " + name + " = " + nuvra::upperCased(value);
    if (isTwoHexDigits(value)) text += " (" + std::to_string(valueOf(value)) + ")";
    return text + ", declared on line " + line;
  }
  const std::string address = defining->address == "  " ? std::string("none (after FF)") : defining->address;
  return "label " + name + ": address " + address + ", declared on line " + line;
}

std::string numberHover(std::string_view digits) {
  return "two hex digits " + nuvra::upperCased(digits) + " = " + std::to_string(valueOf(digits)) + " decimal";
}

}  // namespace

std::optional<Hover> hoverAt(const Analysis& analysis, TextPoint point) {
  const SourceLine* row = analysis.rowOnLine(point.line);
  if (row == nullptr) return std::nullopt;
  if (const std::optional<NameAt> name = nameAt(analysis, point)) {
    return Hover{nameHover(analysis, name->name, name->kind), name->range};
  }
  const auto touched = [&](ColumnSpan span) { return span.length > 0 && analysis.rangeOf(*row, span).touches(point); };
  if (row->keyword != Keyword::None && touched(row->spans.keyword)) {
    return Hover{keywordHover(analysis, *row), analysis.rangeOf(*row, row->spans.keyword)};
  }
  for (const ColumnSpan operand : {row->spans.operand1, row->spans.operand2}) {
    if (!touched(operand)) continue;
    const std::string_view text = analysis.textOf(*row, operand);
    const bool numberPlace = row->keyword != Keyword::Constant || operand.start == row->spans.operand2.start;
    if (isTwoHexDigits(text) && numberPlace && row->keyword != Keyword::None) {
      return Hover{numberHover(text), analysis.rangeOf(*row, operand)};
    }
    if (isRegister(text))
      return Hover{"register s" + std::string(1, nuvra::upperCase(text[1])), analysis.rangeOf(*row, operand)};
  }
  return std::nullopt;
}

}  // namespace nuvrals
