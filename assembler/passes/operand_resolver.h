#pragma once
// Pass 3: builds the ConstantTable from the CONSTANT rows, classifies and normalises every
// second operand, checks that label operands are declared and that operand kinds suit their
// instruction, and lists each row. Owns the C, P, O and K blocks.

#include "assembler/passes/assembly.h"
#include "assembler/passes/pass_outcome.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

PassOutcome resolveOperands(Assembly& assembly, Platform& platform);

}  // namespace nuvrasm
