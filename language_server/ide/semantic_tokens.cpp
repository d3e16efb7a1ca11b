#include "language_server/ide/semantic_tokens.h"

#include <optional>

#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"
#include "language_server/ide/names.h"

namespace nuvrals {
namespace {

using nuvrasm::ColumnSpan;
using nuvrasm::Keyword;
using nuvrasm::KeywordGroup;
using nuvrasm::SourceLine;

bool isTwoHexDigits(std::string_view text) {
  return text.size() == 2 && nuvra::isHexDigit(nuvra::upperCase(text[0])) &&
         nuvra::isHexDigit(nuvra::upperCase(text[1]));
}

bool isRegister(std::string_view text) {
  if (text.size() == 4 && text.front() == '(' && text.back() == ')') text = text.substr(1, 2);
  return text.size() == 2 && nuvra::upperCase(text[0]) == 'S' && nuvra::isHexDigit(nuvra::upperCase(text[1]));
}

// What a second operand (or an ADDRESS's first) is, read from its text.
std::optional<TokenType> operandType(const Analysis& analysis, std::string_view text) {
  if (isTwoHexDigits(text)) return TokenType::Number;
  if (isRegister(text)) return TokenType::Variable;
  if (const std::optional<NameKind> kind = kindOfName(analysis, text)) {
    return *kind == NameKind::Label ? TokenType::Function : TokenType::EnumMember;
  }
  return std::nullopt;
}

std::optional<TokenType> firstOperandType(const Analysis& analysis, const SourceLine& row, std::string_view text) {
  switch (nuvrasm::entryOf(row.keyword).group) {
    case KeywordGroup::Flow:
    case KeywordGroup::Return:
    case KeywordGroup::ReturnFromInterrupt:
    case KeywordGroup::InterruptControl:
      return TokenType::Keyword;
    case KeywordGroup::ConstantDirective:
      return TokenType::EnumMember;
    case KeywordGroup::AddressDirective:
      return operandType(analysis, text);
    default:
      return isRegister(text) ? std::optional(TokenType::Variable) : std::nullopt;
  }
}

}  // namespace

std::vector<SemanticToken> semanticTokens(const Analysis& analysis) {
  std::vector<SemanticToken> tokens;
  for (std::size_t number = 1; number <= analysis.rows(); ++number) {
    const SourceLine& row = analysis.row(number);
    const auto add = [&](ColumnSpan span, std::optional<TokenType> type) {
      if (span.length > 0 && type) tokens.push_back({analysis.rangeOf(row, span), *type});
    };
    add(row.spans.label, TokenType::Function);
    if (row.keyword != Keyword::None) {
      add(row.spans.keyword, TokenType::Keyword);
      add(row.spans.operand1, firstOperandType(analysis, row, analysis.textOf(row, row.spans.operand1)));
      const std::string_view second = analysis.textOf(row, row.spans.operand2);
      add(row.spans.operand2, row.keyword == Keyword::Constant
                                  ? (isTwoHexDigits(second) ? std::optional(TokenType::Number) : std::nullopt)
                                  : operandType(analysis, second));
    }
    if (analysis.lines().line(Analysis::lineOf(row)).find(';') != std::string_view::npos) {
      const ColumnSpan comment = row.spans.comment;  // from its semicolon on
      add({comment.start - 1, comment.length + 1}, TokenType::Comment);
    }
  }
  return tokens;
}

}  // namespace nuvrals
