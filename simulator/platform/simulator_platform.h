#pragma once
// What nuvrasim needs of the outside world: files to read line by line, outputs replaced
// whole, standard output and standard error. The driver reaches the outside only through it,
// so tests run whole runs in memory.

#include <memory>
#include <string>
#include <string_view>

#include "common/files/output_file.h"
#include "processor/program_loader.h"

namespace nuvrasim {

inline constexpr const char* kStandardInputFile = "/dev/stdin";

class SimulatorPlatform {
 public:
  virtual ~SimulatorPlatform() = default;
  // True when the name is there in the file system.
  virtual bool exists(const std::string& name) = 0;
  // Opens a file to read line by line, as the debugger reads its .coe file: a file missing
  // from a directory that exists throws FatalError FileNotFound, any other failure Unexpected.
  // kStandardInputFile is standard input.
  virtual std::unique_ptr<nuvra::LineReader> openLines(const std::string& name) = 0;
  // An output that its name shows only once it is complete and closed.
  virtual std::unique_ptr<nuvra::OutputFile> createOutput(const std::string& name) = 0;
  // Standard output, written through at once (close does nothing); a write that fails throws
  // FatalError about "standard output".
  virtual nuvra::OutputFile& standardOutput() = 0;
  // One line on standard error; one that cannot be written changes nothing else.
  virtual void writeDiagnostic(std::string_view line) = 0;
};

}  // namespace nuvrasim
