#pragma once
// The words of a document by what they are, in the protocol's standard token types, so that an
// editor's theme colours them: keywords (mnemonics, directives, conditions and the words after
// RETURNI, ENABLE and DISABLE), registers, numbers, labels, CONSTANT names and comments. In
// document order, none overlapping another.

#include <cstddef>
#include <vector>

#include "language_server/ide/analysis.h"

namespace nuvrals {

enum class TokenType { Keyword, Variable, Number, Function, EnumMember, Comment };

struct SemanticToken {
  TextRange range;  // within one line
  TokenType type;
  bool operator==(const SemanticToken&) const = default;
};

std::vector<SemanticToken> semanticTokens(const Analysis& analysis);

}  // namespace nuvrals
