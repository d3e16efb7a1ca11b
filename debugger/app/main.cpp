// nuvradbg: the debugger on the real console and keyboard. Everything happens in the library;
// this only turns the outcome into the exit status, so that no exception ends the process.

#include <memory>
#include <string>
#include <vector>

#include "common/failure/diagnostic_line.h"
#include "common/failure/exit_status.h"
#include "debugger/app/failure_reporter.h"
#include "debugger/posix/system_platform.h"

int main(int argc, char** argv) {
  nuvra::keepStandardErrorOpen();
  std::unique_ptr<nuvradbg::Platform> platform;
  try {
    platform = nuvradbg::makeSystemPlatform();
  } catch (...) {
    // Without a console there is nowhere to report.
    return nuvra::exit_status::kFailure;
  }
  return nuvradbg::runDebuggerReportingFailures(std::vector<std::string>(argv + 1, argv + argc), *platform);
}
