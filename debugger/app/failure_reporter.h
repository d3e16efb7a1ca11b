#pragma once
// Prints the fixed block of a FatalError, and its failure line "nuvradbg: FILE: TEXT" on standard
// error. Called once, by main, as the last thing a failed run does; programFileName is the name
// quoted by the not-found block.

#include <string>

#include "debugger/platform/platform.h"
#include "debugger/session/fatal_error.h"

namespace nuvradbg {

void reportFailure(const FatalError& failure, const std::string& programFileName, Platform& platform);

// The failure line alone, for a failure met while the block itself was being printed (the
// console that cannot be written).
void writeFailureLine(const FatalError& failure, Platform& platform);

}  // namespace nuvradbg
