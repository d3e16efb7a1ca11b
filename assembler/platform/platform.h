#pragma once
// The assembler's only door to the outside world: the console and the files of the current
// directory. The passes never touch std::cout or file descriptors; the program runs on
// PosixPlatform (assembler/posix), the page and the tests on MemoryPlatform (assembler/memory). Every
// failure of the file system is thrown as a FatalError (FileNotFound or Unexpected with the
// codes of common/failure/fatal_error.h); nothing here returns an error code.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/files/byte_source.h"
#include "common/files/output_file.h"

namespace nuvrasm {

// A file opened for reading: its bytes in blocks (read), which the line reader of
// common/files takes into its buffer and cuts into lines.
class InputFile : public nuvra::ByteSource {};
// The size of the blocks the assembler reads its files in.
inline constexpr std::size_t kReadBlock = 4096;

using nuvra::OutputFile;

// What a diagnostics line about the source says: an error, a warning, or a note that explains
// the error or warning before it.
enum class DiagnosticKind { Error, Warning, Note };

// The word that names the kind in the line: "error", "warning", "note".
constexpr std::string_view diagnosticKindWord(DiagnosticKind kind) {
  switch (kind) {
    case DiagnosticKind::Error:
      return "error";
    case DiagnosticKind::Warning:
      return "warning";
    case DiagnosticKind::Note:
      break;
  }
  return "note";
}

class Platform {
 public:
  virtual ~Platform() = default;
  // One console line; the line feed is added by the platform.
  virtual void writeLine(std::string_view line) = 0;
  // From now on, console lines are dropped (a quiet run); standard error and files stay.
  virtual void silenceConsole() = 0;
  // One diagnostics line on standard error, for editors and build tools; the line feed is added
  // by the platform. A standard error that cannot be written changes nothing else.
  virtual void writeDiagnostic(std::string_view line) = 0;
  // One diagnostics line about the source, "PLACE KIND: TEXT" with PLACE "SOURCE:LINE:", as
  // compilers print it (on a terminal a platform may colour the place and the kind).
  virtual void writeSourceDiagnostic(std::string_view place, DiagnosticKind kind, std::string_view text) = 0;
  virtual bool exists(const std::string& name) = 0;
  // Opens for reading; a missing file throws FileNotFound, other failures Unexpected.
  virtual std::unique_ptr<InputFile> openInput(const std::string& name) = 0;
  // Creates anew (replacing a file of that name); failures throw Unexpected.
  virtual std::unique_ptr<OutputFile> createOutput(const std::string& name) = 0;
  // The directory that holds the running program, to find what was installed with it; ""
  // when it cannot be told.
  virtual std::string programDirectory() = 0;
};

}  // namespace nuvrasm
