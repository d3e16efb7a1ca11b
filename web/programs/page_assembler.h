#pragma once
// The assembler as the page runs it: one whole run of nuvrasm on the in-memory platform, with the
// source and the template in its current directory, reported as the program's main reports it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/memory/memory_platform.h"

namespace nuvra_web {

// The in-memory platform, remembering the outputs in the order the run creates them.
class RecordingPlatform : public nuvrasm::MemoryPlatform {
 public:
  std::vector<std::string> created;

  std::unique_ptr<nuvrasm::OutputFile> createOutput(const std::string& name) override;
};

struct PageAssembly {
  int exitStatus = 0;
  // Standard output, standard error, then a name and its bytes for each output file the run
  // completed, in the order it wrote them.
  std::vector<std::string> results;
};

// Assembles `source` under the command `tail` on `platform`, beside `templateText` as the
// template file.
PageAssembly assembleInPage(const std::string& tail, const std::string& source, std::string_view templateText,
                            RecordingPlatform& platform);

}  // namespace nuvra_web
