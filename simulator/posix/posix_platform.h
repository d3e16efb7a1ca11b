#pragma once
// The real files and streams: inputs read line by line as the debugger reads its .coe file,
// outputs replaced whole (common/files), standard output written through at once (on a
// terminal, what could drive it shown as "?"), standard error one line at a time.

#include "common/console/console_buffer.h"
#include "simulator/platform/platform.h"

namespace nuvrasim {

class PosixPlatform : public Platform {
 public:
  PosixPlatform();
  bool exists(const std::string& name) override;
  std::unique_ptr<nuvra::LineReader> openLines(const std::string& name) override;
  std::string readText(const std::string& name) override;
  std::string absolutePath(const std::string& name) override;
  std::unique_ptr<nuvra::OutputFile> createOutput(const std::string& name) override;
  StandardStream standardStreamBehind(const std::string& name) override;
  std::optional<nuvra::FileIdentity> identityOf(const std::string& name) override;
  nuvra::OutputFile& standardOutput() override { return standardOutput_; }
  void writeDiagnostic(std::string_view line) override;

 private:
  class StandardOutput : public nuvra::OutputFile {
   public:
    StandardOutput();
    void write(std::string_view bytes) override;
    void close() override {}

   private:
    nuvra::ConsoleBuffer console_;
  };
  StandardOutput standardOutput_;
};

}  // namespace nuvrasim
