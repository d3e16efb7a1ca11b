#pragma once
// After pass 3: the words of the program. Every row's InstructionWord into its `code`, and the
// 256 words of program memory laid out from the rows' addresses. Neither fails on a record that
// passes 1 to 3 found clean: those passes let only encodable rows through and no address
// beyond FF.

#include <array>
#include <cstddef>
#include <string_view>

#include "assembler/passes/assembly.h"
#include "assembler/passes/source_tables.h"

namespace nuvrasm {

inline constexpr std::size_t kProgramMemoryWords = 256;

// The words of the addresses 00 to FF; "0000" wherever no instruction stands. The words are
// views of the rows' `code`, so the LineTable must outlive the memory and stay unchanged.
using ProgramMemoryText = std::array<std::string_view, kProgramMemoryWords>;

// Fills `code` of every row: its word, or "" for a row without one.
void encodeRows(Assembly& assembly);

// Produces the words in address order from the rows' `address` and `code`: the gaps before,
// between and after the instructions are filled with "0000". More than 256 words throw
// OutOfLimits.
ProgramMemoryText programMemory(const LineTable& lines);

}  // namespace nuvrasm
