#pragma once
// The console listing line of one row, as passes 2 and 3 print it (pass 2 puts the address and
// two blanks in front). The blank after the keyword is always there, also without operands.

#include <string>

#include "assembler/passes/source_tables.h"

namespace nuvrasm {

// Appends the listing line to `line`, so a pass can build every row's line in one string.
void appendListingLine(std::string& line, const SourceLine& row);

// The row's instruction as the listing and format.nvx show it: the keyword, a blank, operand1
// and, after a comma when operand1 is there, operand2.
void appendInstructionText(std::string& line, const SourceLine& row);

}  // namespace nuvrasm
