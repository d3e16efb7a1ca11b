#pragma once
// A Platform held entirely in memory: files are strings in a map, the console and standard error
// one string each. The page runs the assembler on it; an output replaces its file's text only
// once it is closed, as the real outputs do.

#include <map>
#include <string>

#include "assembler/platform/platform.h"

namespace nuvrasm {

class MemoryPlatform : public Platform {
 public:
  std::map<std::string, std::string> files;  // name -> content; an output's once it is closed
  std::string console;                       // every console line, each ended by "\n"
  std::string diagnostics;                   // every standard-error line, each ended by "\n"

  // What programDirectory() gives: where the running program would lie.
  std::string programLocation;

  void writeLine(std::string_view line) override;
  void silenceConsole() override { consoleSilenced_ = true; }
  void writeDiagnostic(std::string_view line) override;
  void writeSourceDiagnostic(std::string_view place, DiagnosticKind kind, std::string_view text) override;
  bool exists(const std::string& name) override;
  std::unique_ptr<InputFile> openInput(const std::string& name) override;
  std::unique_ptr<OutputFile> createOutput(const std::string& name) override;
  std::string programDirectory() override;

 private:
  bool consoleSilenced_ = false;
};

}  // namespace nuvrasm
