// nuvrasm: assembles one NVX source file. Every failure ends in its message block and exit
// status 1; no exception leaves main.

#include <csignal>
#include <new>
#include <string>
#include <vector>

#include "assembler/app/failure_reporter.h"
#include "assembler/passes/assembly.h"
#include "assembler/posix/posix_platform.h"
#include "common/failure/diagnostic_line.h"
#include "common/failure/exit_status.h"
#include "common/files/replacing_output_file.h"

namespace {

// Static, so that reporting a failure never depends on storage still to be obtained; never
// destroyed, since the process ends right after the run and freeing every row is wasted work.
alignas(nuvrasm::Assembly) unsigned char assemblyStorage[sizeof(nuvrasm::Assembly)];
nuvrasm::Assembly& assembly = *new (assemblyStorage) nuvrasm::Assembly;

}  // namespace

int main(int argc, char** argv) {
  nuvra::keepStandardErrorOpen();
  // A closed reader of standard output must not kill the run before its files are complete.
  std::signal(SIGPIPE, SIG_IGN);
  // A file-size limit (ulimit -f) is then a write that fails with EFBIG, reported like a full
  // disk, instead of a kill that leaves the run without its block.
  std::signal(SIGXFSZ, SIG_IGN);
  nuvra::removeTemporaryFilesOnEndingSignals();
  nuvrasm::PosixPlatform platform;
  const int status =
      nuvrasm::runAssemblerReportingFailures(std::vector<std::string>(argv + 1, argv + argc), assembly, platform);
  // Console text that was lost fails the run, though every file may have been written.
  const bool consoleWritten = platform.flush();
  platform.writeDiagnosticCount();
  return consoleWritten ? status : nuvra::exit_status::kFailure;
}
