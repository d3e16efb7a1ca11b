// nuvradbg: the debugger on the real console and keyboard. Everything happens in the library;
// this only turns the outcome into the exit status, so that no exception ends the process.

#include <new>
#include <string>
#include <vector>

#include "common/failure/diagnostic_line.h"
#include "debugger/app/driver.h"
#include "debugger/app/failure_reporter.h"
#include "debugger/posix/system_platform.h"
#include "debugger/session/exit_status.h"

namespace {

using namespace nuvradbg;

// The failure block, printed once and written out at once. A console that fails while it is
// printed gets its failure line; the block is not tried again.
int reportAndFail(const FatalError& failure, const std::vector<std::string>& arguments, Platform& platform) {
  try {
    reportFailure(failure, programFileName(arguments), platform);
    platform.flush();
  } catch (const FatalError& lost) {
    writeFailureLine(lost, platform);
  } catch (...) {
  }
  return exit_status::kFailure;
}

}  // namespace

int main(int argc, char** argv) {
  nuvra::keepStandardErrorOpen();
  try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto platform = makeSystemPlatform();
    try {
      return runDebugger(arguments, *platform);
    } catch (const FatalError& failure) {
      return reportAndFail(failure, arguments, *platform);
    } catch (const std::bad_alloc&) {
      return reportAndFail(FatalError::outOfMemory(), arguments, *platform);
    } catch (...) {
      return reportAndFail(FatalError::unexpected(code::kFileFailure), arguments, *platform);
    }
  } catch (...) {
    // Without a console (the platform could not be set up) there is nowhere to report.
    return exit_status::kFailure;
  }
}
