#pragma once
// The debugger's run from the command line to the completion line: banner, usage, loading the
// .coe file, key help, the execution loop. Returns the exit status once the last line is out;
// failures, a console that cannot be written among them, are thrown as FatalError for main to
// report.

#include <string>
#include <vector>

#include "debugger/platform/platform.h"

namespace nuvradbg {

int runDebugger(const std::vector<std::string>& arguments, Platform& platform);

// The program file name built from the arguments: joined by single blanks, leading blanks
// dropped, lower-cased, ".coe" appended unless it ends so. Empty when there is no name.
// The not-found block quotes it.
std::string programFileName(const std::vector<std::string>& arguments);

}  // namespace nuvradbg
