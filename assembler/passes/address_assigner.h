#pragma once
// Pass 2: gives every row its program address, obeys ADDRESS directives, trims and checks the
// line labels and lists each row with its address. Owns the L1, A1 and A2 blocks.

#include <string_view>

#include "assembler/passes/assembly.h"
#include "assembler/passes/pass_outcome.h"
#include "assembler/passes/source_report.h"

namespace nuvrasm {

// Address text of a row that lies beyond the last program address FF.
inline constexpr std::string_view kNoAddress = "  ";

// Every row is walked; the console ends with the first row that printed a block, and after it
// (or with the console already shut) the rows are checked for the diagnostics alone.
PassOutcome assignAddresses(Assembly& assembly, SourceReport& report);

}  // namespace nuvrasm
