#pragma once
// Pass 1: reads the open source byte by byte, echoes every non-empty line, splits it into
// comment, label and instruction text and hands the instruction text to the syntax checker.
// Each row keeps the number of its source line. Stops after the first row that printed an
// error block. An empty source throws Unexpected 62; a line longer than kMaxLineBytes throws
// OutOfMemory; both name the source as opened (Assembly::openedName).

#include <cstddef>
#include <string_view>

#include "assembly.h"
#include "common/text/line_bound.h"
#include "pass_outcome.h"
#include "platform.h"

namespace nuvrasm {

inline constexpr std::size_t kMaxLineBytes = nuvra::kLineBound;

PassOutcome readSource(InputFile& source, Assembly& assembly, Platform& platform);

// Splits one non-empty line into the row and checks its instruction text; true when the row
// printed an error block (its diagnostics line names sourceName and the row's line number).
bool splitLine(std::string_view line, SourceLine& row, std::string_view sourceName, Platform& platform);

}  // namespace nuvrasm
