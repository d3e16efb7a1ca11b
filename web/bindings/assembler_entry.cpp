// The assembler as the page runs it: one whole run of nuvrasm on the in-memory platform, with the
// source and the template in its current directory, reported as the program's main reports it.

#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "assembler/app/failure_reporter.h"
#include "assembler/memory/memory_platform.h"
#include "assembler/passes/assembly.h"
#include "assembler/platform/fatal_error.h"
#include "common/files/input_name.h"
#include "common/text/command_tail.h"
#include "web/bindings/exchange.h"
#include "web/bindings/template_data.h"

namespace nuvra_web {
namespace {

using nuvrasm::Assembly;

// Input slots of nuvra_assemble.
constexpr int kTailSlot = 0;
constexpr int kSourceSlot = 1;

// The in-memory platform, remembering the outputs in the order the run creates them.
class RecordingPlatform : public nuvrasm::MemoryPlatform {
 public:
  std::vector<std::string> created;

  std::unique_ptr<nuvrasm::OutputFile> createOutput(const std::string& name) override {
    auto file = MemoryPlatform::createOutput(name);
    created.push_back(name);
    return file;
  }
};

// The file a user would have made for this command tail: the name as typed, ".nvx" added unless
// it ends so already.
std::string sourceFileName(const std::string& tail) { return nuvra::withExtension(nuvra::commandTail({tail}), ".nvx"); }

}  // namespace
}  // namespace nuvra_web

// Assembles the source in input slot 1 under the command tail in slot 0. Results: standard
// output, standard error, then a name and its bytes for each output file the run completed, in
// the order it wrote them. Returns the exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_assemble() {
  using namespace nuvra_web;
  const std::string& tail = input(kTailSlot);
  RecordingPlatform platform;
  platform.files["nuvrasm.dat"] = std::string(templateData());
  platform.files[sourceFileName(tail)] = input(kSourceSlot);
  auto assembly = std::make_unique<Assembly>();
  const int status = nuvrasm::runAssemblerReportingFailures({tail}, *assembly, platform);

  std::vector<std::string> results{std::move(platform.console), std::move(platform.diagnostics)};
  for (const std::string& name : platform.created) {
    if (auto file = platform.files.find(name); file != platform.files.end()) {
      results.push_back(name);
      results.push_back(file->second);
    }
  }
  setResults(std::move(results));
  return status;
}
