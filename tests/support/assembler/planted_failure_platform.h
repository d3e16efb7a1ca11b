#pragma once
// The in-memory platform with failures planted per file name, for the tests and the fuzz target:
// the Unexpected code thrown when the named file is opened, created, written to or closed.
// Everything else is the in-memory platform's.

#include <map>
#include <string>

#include "assembler/memory/memory_platform.h"

namespace nuvrasm {

class PlantedFailurePlatform : public MemoryPlatform {
 public:
  std::map<std::string, int> openFailures;
  std::map<std::string, int> createFailures;
  std::map<std::string, int> writeFailures;
  std::map<std::string, int> closeFailures;

  std::unique_ptr<InputFile> openInput(const std::string& name) override;
  std::unique_ptr<OutputFile> createOutput(const std::string& name) override;
};

}  // namespace nuvrasm
