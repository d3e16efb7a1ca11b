#pragma once
// Pass 3: builds the ConstantTable from the CONSTANT rows, classifies and normalises every
// second operand, checks that label operands are declared and that operand kinds suit their
// instruction, and lists each row. Owns the C, P, O and K blocks and the hints that go with
// them. Every row is walked: the console ends with the first row that printed a block, and
// after it (or with the console already shut) the rows are checked for the diagnostics alone;
// a row that an earlier pass found faulty is skipped. The warnings of name_warnings.h and
// interrupt_warning.h are given first.

#include "assembler/passes/assembly.h"
#include "assembler/passes/pass_outcome.h"
#include "assembler/passes/source_report.h"

namespace nuvrasm {

PassOutcome resolveOperands(Assembly& assembly, SourceReport& report);

}  // namespace nuvrasm
