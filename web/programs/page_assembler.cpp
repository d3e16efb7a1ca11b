#include "web/programs/page_assembler.h"

#include "assembler/app/failure_reporter.h"
#include "assembler/passes/assembly.h"
#include "common/files/input_name.h"
#include "common/text/command_tail.h"

namespace nuvra_web {
namespace {

// The file a user would have made for this command tail: the name as typed, ".nvx" added unless
// it ends so already.
std::string sourceFileName(const std::string& tail) { return nuvra::withExtension(nuvra::commandTail({tail}), ".nvx"); }

}  // namespace

std::unique_ptr<nuvrasm::OutputFile> RecordingPlatform::createOutput(const std::string& name) {
  auto file = MemoryPlatform::createOutput(name);
  created.push_back(name);
  return file;
}

PageAssembly assembleInPage(const std::string& tail, const std::string& source, std::string_view templateText,
                            RecordingPlatform& platform) {
  platform.files["nuvrasm.dat"] = std::string(templateText);
  platform.files[sourceFileName(tail)] = source;
  auto assembly = std::make_unique<nuvrasm::Assembly>();
  PageAssembly run;
  run.exitStatus = nuvrasm::runAssemblerReportingFailures({tail}, *assembly, platform);
  run.results = {std::move(platform.console), std::move(platform.diagnostics)};
  for (const std::string& name : platform.created) {
    if (auto file = platform.files.find(name); file != platform.files.end()) {
      run.results.push_back(name);
      run.results.push_back(file->second);
    }
  }
  return run;
}

}  // namespace nuvra_web
