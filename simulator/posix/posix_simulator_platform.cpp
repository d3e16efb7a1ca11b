#include "simulator/posix/posix_simulator_platform.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/console/console_write.h"
#include "common/console/terminal_text.h"
#include "common/failure/diagnostic_line.h"
#include "common/failure/fatal_error.h"
#include "common/files/input_file.h"
#include "common/files/replacing_output_file.h"
#include "debugger/posix/program_file.h"

namespace nuvrasim {

PosixSimulatorPlatform::PosixSimulatorPlatform() = default;

bool PosixSimulatorPlatform::exists(const std::string& name) { return nuvra::fileExists(name); }

std::unique_ptr<nuvradbg::LineReader> PosixSimulatorPlatform::openLines(const std::string& name) {
  // Stimulus files and listings come through here as well as programs, so they share one way of
  // opening and failing.
  return nuvradbg::openProgramFile(name);
}

std::unique_ptr<nuvra::OutputFile> PosixSimulatorPlatform::createOutput(const std::string& name) {
  return nuvra::createReplacingOutput(name);
}

void PosixSimulatorPlatform::writeDiagnostic(std::string_view line) { nuvra::writeDiagnosticLine(STDERR_FILENO, line); }

PosixSimulatorPlatform::StandardOutput::StandardOutput() : isTerminal_(nuvra::isTerminal(STDOUT_FILENO)) {}

void PosixSimulatorPlatform::StandardOutput::write(std::string_view bytes) {
  bool written;
  if (isTerminal_) {
    std::string shown(bytes);
    nuvra::replaceControlBytes(shown);
    written = nuvra::writeWhole(STDOUT_FILENO, shown);
  } else {
    written = nuvra::writeWhole(STDOUT_FILENO, bytes);
  }
  if (!written) throw nuvra::FatalError::fromSystem(errno, std::string(nuvra::kStandardOutputName));
}

}  // namespace nuvrasim
