#pragma once
// What a hover shows: on a keyword, what it does and its operand forms, and for the row its
// address and word ("01: 4001  ADD s0, 01") where the row has one; on a label, its address and
// the line it is declared on; on a CONSTANT name, its value; on a number, that it is two hex
// digits and its decimal value; on a register, its name.

#include <optional>
#include <string>

#include "language_server/ide/analysis.h"

namespace nuvrals {

struct Hover {
  std::string text;  // plain text, lines separated by "\n"
  TextRange range;   // of the word hovered
};

std::optional<Hover> hoverAt(const Analysis& analysis, TextPoint point);

}  // namespace nuvrals
