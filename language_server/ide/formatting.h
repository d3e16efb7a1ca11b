#pragma once
// Formatting: the edits that turn each row's line into its line of format.nvx (columns,
// operands, comments), without that file's two header lines. Empty lines stay and every line
// keeps its own line end, so formatting twice changes nothing. A document that does not
// assemble, or holds a 1A byte (where the assembler's reading ends), is refused.

#include <string>
#include <vector>

#include "language_server/ide/analysis.h"

namespace nuvrals {

struct Formatting {
  std::vector<TextEdit> edits;  // one per line that changes, in document order
  std::string refusal;          // why nothing is formatted; "" when the edits stand
};

Formatting formatDocument(const Analysis& analysis);

}  // namespace nuvrals
