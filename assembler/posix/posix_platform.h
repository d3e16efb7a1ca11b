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
  void writeDiagnostic(std::string_view line) override;
  bool exists(const std::string& name) override;
  std::unique_ptr<InputFile> openInput(const std::string& name) override;
  std::unique_ptr<OutputFile> createOutput(const std::string& name) override;
  std::string programDirectory() override;

  // Writes the buffered console text; false once standard output has failed to take any of the
  // run's text.
  bool flush();

 private:
  void giveUpConsole(int error);

  nuvra::ConsoleBuffer console_;
  bool consoleFailed_ = false;
};

}  // namespace nuvrasm
