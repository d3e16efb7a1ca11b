#pragma once
// Pass 1: reads the open source in blocks, cut at the line ends (CR, LF; 1A ends the text),
// echoes every non-empty line, splits it into comment, label and instruction text and hands
// the instruction text to the syntax checker. Each row keeps the number of its source line.
// The console ends with the first row that printed an error block; the rest of the source is
// read for the diagnostics alone (see source_report.h), up to the row capacity. An empty source
// throws Unexpected 62; a line longer than the line bound (common/text/line_bound.h) throws
// OutOfMemory while the console is open; both name the source as opened (Assembly::openedName).

#include <cstddef>
#include <string_view>

#include "assembler/passes/assembly.h"
#include "assembler/passes/pass_outcome.h"
#include "assembler/passes/source_report.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

PassOutcome readSource(InputFile& source, Assembly& assembly, SourceReport& report);

// Splits one non-empty line into the row and checks its instruction text; an error block's
// diagnostics line is at the row's line number.
PassOutcome splitLine(std::string_view line, SourceLine& row, SourceReport& report);

}  // namespace nuvrasm
