#pragma once
// The real Platform: console lines to standard output (buffered; flushed when the buffer fills
// and by flush()), files of the file system read and written with POSIX calls. File-system
// failures are thrown as FatalError with the codes of fatal_error.h.

#include <string>

#include "line_buffer.h"
#include "platform.h"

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

  // Writes the buffered console text; false when standard output did not take all of it.
  bool flush();

 private:
  LineBuffer console_;
  bool consoleFailed_ = false;
};

}  // namespace nuvrasm
