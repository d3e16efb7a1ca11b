#pragma once
// Prints the fixed block of a FatalError, and its failure line "nuvrasm: FILE: TEXT" on standard
// error. Called once, by main, after which the program ends.

#include <string>
#include <vector>

#include "assembler/passes/assembly.h"
#include "assembler/platform/fatal_error.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

// A missing input is worded by the kind of input the failure concerns (FatalError::input()):
// the source, named by the run's sourceName, or the template data file.
void reportFailure(const FatalError& failure, const Assembly& assembly, Platform& platform);

// A whole run as the program's main and the page run it: runAssembler, and the block of the
// failure that ends it (an exception that is no FatalError gives the block of an internal
// error, Unexpected). Returns the exit status.
int runAssemblerReportingFailures(const std::vector<std::string>& arguments, Assembly& assembly, Platform& platform);

}  // namespace nuvrasm
