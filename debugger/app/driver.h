#pragma once
// The debugger's run from the command line to the completion line: banner, usage, loading the
// .coe file, key help, the execution loop. Returns the exit status once the last line is out;
// failures, a console that cannot be written among them, are thrown as FatalError for main to
// report.

#include <optional>
#include <string>
#include <vector>

#include "common/failure/exit_status.h"
#include "debugger/app/breakpoint_setup.h"
#include "debugger/platform/platform.h"
#include "debugger/session/fatal_error.h"
#include "processor/program_loader.h"

namespace nuvradbg {

int runDebugger(const std::vector<std::string>& arguments, Platform& platform);

// The run up to its first step, for a front end that drives the session itself: the banner and
// the answer to --help or --version, the usage block, or the loading lines and the key help.
struct DebuggerStart {
  std::optional<nuvra::ProgramMemory> memory;     // set when a session is to follow
  std::string openedName;                         // the program file as it was opened
  int exitStatus = nuvra::exit_status::kSuccess;  // the run's, when no session follows
  std::optional<BreakpointSetup> setup;           // what --break and --symbols asked for
};
DebuggerStart startDebugger(const std::vector<std::string>& arguments, Platform& platform);

// A failure the session met: a word that cannot run is the program file's fault.
void blameProgramFile(FatalError& failure, const std::string& openedName);

// The lines after the step of an X.
void writeCompletionLines(Platform& platform);

// The program file name built from the arguments: joined by single blanks, leading blanks
// dropped, lower-cased, ".coe" appended unless it ends so. Empty when there is no name.
// The not-found block quotes it.
std::string programFileName(const std::vector<std::string>& arguments);

}  // namespace nuvradbg
