#pragma once
// The real Platform: console lines to standard output (buffered; flushed when the buffer fills
// and by flush()), files of the file system read and written with POSIX calls. File-system
// failures are thrown as FatalError with the codes of common/failure/fatal_error.h.
//
// A console that is only busy is waited for. One that fails is reported once on standard error
// and given up: the rest of the console text is dropped, and flush() says so, for the exit
// status. On a terminal, what could drive it (control bytes, C1 controls, bytes that are no
// character) is shown as "?". The console is written out before each file is opened, so a run
// that waits on a FIFO (as its template or an output) shows how far it got.
//
// Where standard error is a terminal, a diagnostics line about the source is coloured as
// compilers colour theirs (the place bold, "error:" bold red, "warning:" bold magenta, "note:"
// bold cyan), unless NO_COLOR is set to a non-empty value or TERM is "dumb"; and the run's last
// line there counts the error and warning lines written ("3 errors and 1 warning.").

#include <cstddef>
#include <string>
#include <string_view>

#include "assembler/platform/platform.h"
#include "common/console/console_buffer.h"

namespace nuvrasm {

class PosixPlatform : public Platform {
 public:
  PosixPlatform();
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;
  ~PosixPlatform() override;

  void writeLine(std::string_view line) override;
  void silenceConsole() override { consoleSilenced_ = true; }
  void writeDiagnostic(std::string_view line) override;
  void writeSourceDiagnostic(std::string_view place, DiagnosticKind kind, std::string_view text) override;
  bool exists(const std::string& name) override;
  std::unique_ptr<InputFile> openInput(const std::string& name) override;
  std::unique_ptr<OutputFile> createOutput(const std::string& name) override;
  std::string programDirectory() override;

  // Writes the buffered console text; false once standard output has failed to take any of the
  // run's text.
  bool flush();

  // The count line after everything else on a terminal's standard error, once the run wrote
  // any error or warning line; nothing into a pipe or a file.
  void writeDiagnosticCount();

 private:
  void giveUpConsole(int error);

  nuvra::ConsoleBuffer console_;
  bool consoleFailed_ = false;
  bool consoleSilenced_ = false;
  bool diagnosticsOnTerminal_;
  bool colour_;
  std::size_t errorLines_ = 0;
  std::size_t warningLines_ = 0;
};

// The count of the error and warning lines a run wrote, as its last line says it: "1 error.",
// "2 warnings.", "3 errors and 1 warning."; "" when there were none.
std::string diagnosticCountLine(std::size_t errors, std::size_t warnings);

// Whether diagnostics on a terminal are coloured, by the environment's NO_COLOR and TERM (each
// null when unset).
bool colourWanted(const char* noColor, const char* term);

}  // namespace nuvrasm
