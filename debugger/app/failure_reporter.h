#pragma once
// Prints the fixed block of a FatalError, and its failure line "nuvradbg: FILE: TEXT" on standard
// error. Called once, by main, as the last thing a failed run does; programFileName is the name
// quoted by the not-found block.

#include <string>
#include <vector>

#include "debugger/platform/platform.h"
#include "debugger/session/fatal_error.h"

namespace nuvradbg {

void reportFailure(const FatalError& failure, const std::string& programFileName, Platform& platform);

// The failure line alone, for a failure met while the block itself was being printed (the
// console that cannot be written).
void writeFailureLine(const FatalError& failure, Platform& platform);

// A whole run as the program's main runs it: runDebugger, and the block of the failure that
// ends it, written out at once (an exception that is no FatalError gives the block of
// Unexpected 75). Returns the exit status.
int runDebuggerReportingFailures(const std::vector<std::string>& arguments, Platform& platform);

}  // namespace nuvradbg
