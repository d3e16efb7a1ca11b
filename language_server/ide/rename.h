#pragma once
// Renaming a label or CONSTANT name: every row that declares it and every operand that uses it.
// A new name is refused, with the reason, where it is no valid label, is two hex digits (an
// operand reads it as a number), is a keyword or a register in any case, or is already the
// name of another label or constant.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language_server/ide/names.h"

namespace nuvrals {

struct Rename {
  std::vector<TextEdit> edits;
  std::string refusal;  // "" when the edits stand
};

// Why the name may not become `newName`, or "".
std::string renameRefusal(const Analysis& analysis, const NameAt& name, std::string_view newName);

Rename renameAt(const Analysis& analysis, TextPoint point, std::string_view newName);

}  // namespace nuvrals
