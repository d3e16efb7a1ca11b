#pragma once
// The second half of pass 1: keyword recognition (by the table of keywords.h) and operand form
// checks of one row, and the row limit. Owns every E-block and the hints that go with them.

#include <cstddef>
#include <string_view>

#include "assembler/passes/pass_outcome.h"
#include "assembler/passes/source_report.h"
#include "assembler/passes/source_tables.h"

namespace nuvrasm {

// Recognises the keyword at the start of the instruction text (leading white space already
// removed, case as written) and fills keyword, operand1 and operand2 of the row; or prints the
// row's error block, its diagnostics line at the row's line number.
PassOutcome checkInstruction(std::string_view instructionText, SourceLine& row, SourceReport& report);

// Run after every row of pass 1 while the console is open: when rowNumber has reached the row
// capacity, prints the too-many-lines block (its diagnostics line at `line`, the row's line).
PassOutcome checkRowLimit(std::size_t rowNumber, std::size_t line, SourceReport& report);

}  // namespace nuvrasm
