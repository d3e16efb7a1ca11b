#pragma once
// What nuvrasim needs of the outside world: files to read line by line, outputs replaced
// whole, standard output and standard error. The driver reaches the outside only through it,
// so tests run whole runs in memory.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/files/file_identity.h"
#include "common/files/output_file.h"
#include "processor/program_loader.h"

namespace nuvrasim {

inline constexpr const char* kStandardInputFile = "/dev/stdin";

// The program's own stream that an output name leads to: the regular file that standard output
// or standard error is already open on, or neither.
enum class StandardStream { None, Output, Error };

class Platform {
 public:
  virtual ~Platform() = default;
  // True when the name is there in the file system.
  virtual bool exists(const std::string& name) = 0;
  // Opens a file to read line by line, as the debugger reads its .coe file: a file missing
  // from a directory that exists throws FatalError FileNotFound, any other failure Unexpected.
  // kStandardInputFile is standard input.
  virtual std::unique_ptr<nuvra::LineReader> openLines(const std::string& name) = 0;
  // The whole of a file, its bytes as they stand (a source, which the assembler splits into
  // lines by its own rules); failures as for openLines.
  virtual std::string readText(const std::string& name) = 0;
  // The name as a path from the root (the current directory before a relative one), "." and
  // ".." taken out as written; links are not followed.
  virtual std::string absolutePath(const std::string& name) = 0;
  // An output that its name shows only once it is complete and closed; one that is standard
  // error's file is written through standard error at once.
  virtual std::unique_ptr<nuvra::OutputFile> createOutput(const std::string& name) = 0;
  virtual StandardStream standardStreamBehind(const std::string& name) = 0;
  // The file a name leads to, for telling whether two names are one (nuvra::identityOf).
  virtual std::optional<nuvra::FileIdentity> identityOf(const std::string& name) = 0;
  // Standard output, written through at once (close does nothing); a write that fails throws
  // FatalError about "standard output".
  virtual nuvra::OutputFile& standardOutput() = 0;
  // One line on standard error; one that cannot be written changes nothing else.
  virtual void writeDiagnostic(std::string_view line) = 0;
};

}  // namespace nuvrasim
