#pragma once
// What may be typed at a point, read from the line's text before it: keywords (mnemonics and
// directives) at the start of an instruction, registers where a register goes, conditions after
// JUMP, CALL and RETURN, the words RETURNI and ENABLE/DISABLE take, and the labels and
// CONSTANT names where an operand may name one. Nothing in a comment.

#include <string>
#include <vector>

#include "language_server/ide/analysis.h"

namespace nuvrals {

enum class CompletionKind { Keyword, Register, Condition, Label, Constant };

struct Completion {
  std::string text;
  CompletionKind kind;
  std::string detail;
};

std::vector<Completion> completionsAt(const Analysis& analysis, TextPoint point);

}  // namespace nuvrals
