#pragma once
// The second half of pass 1: keyword recognition and operand form checks of one row, and the
// row limit. Owns the keyword table and every E-block.

#include <cstddef>
#include <string_view>

#include "platform.h"
#include "source_diagnostic.h"
#include "source_tables.h"

namespace nuvrasm {

// Recognises the keyword at the start of the instruction text (leading white space already
// removed, case as written) and fills keyword, operand1 and operand2 of the row; or prints the
// row's error block, its diagnostics line naming sourceName and the row's line number. Returns
// true when it printed a block.
bool checkInstruction(std::string_view instructionText, SourceLine& row, std::string_view sourceName,
                      Platform& platform);

// Run after every row of pass 1: when rowNumber has reached the row capacity, prints the
// too-many-lines block (its diagnostics line at `place`, the row's line) and returns true.
bool checkRowLimit(std::size_t rowNumber, SourcePlace place, Platform& platform);

// True for the 26 mnemonics, false for the three directives and "".
bool isMnemonic(std::string_view keyword);

}  // namespace nuvrasm
