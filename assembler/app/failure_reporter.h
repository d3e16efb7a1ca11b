#pragma once
// Prints the fixed block of a FatalError, and its failure line "nuvrasm: FILE: TEXT" on standard
// error. Called once, by main, after which the program ends.

#include "assembler/passes/assembly.h"
#include "assembler/platform/fatal_error.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

// A missing input is worded by the kind of input the failure concerns (FatalError::input()):
// the source, named by the run's sourceName, or the template data file.
void reportFailure(const FatalError& failure, const Assembly& assembly, Platform& platform);

}  // namespace nuvrasm
