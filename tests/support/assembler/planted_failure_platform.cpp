#include "tests/support/assembler/planted_failure_platform.h"

#include "assembler/platform/fatal_error.h"

namespace nuvrasm {
namespace {

void failIfPlanted(const std::map<std::string, int>& failures, const std::string& name) {
  if (auto it = failures.find(name); it != failures.end()) throw FatalError::unexpected(it->second);
}

// The in-memory output, failing where a failure is planted before it writes or closes.
class PlantedFailureOutput : public OutputFile {
 public:
  PlantedFailureOutput(PlantedFailurePlatform& platform, std::string name, std::unique_ptr<OutputFile> file)
      : platform_(platform), name_(std::move(name)), file_(std::move(file)) {}
  void write(std::string_view text) override {
    failIfPlanted(platform_.writeFailures, name_);
    file_->write(text);
  }
  void close() override {
    failIfPlanted(platform_.closeFailures, name_);
    file_->close();
  }

 private:
  PlantedFailurePlatform& platform_;
  std::string name_;
  std::unique_ptr<OutputFile> file_;
};

}  // namespace

std::unique_ptr<InputFile> PlantedFailurePlatform::openInput(const std::string& name) {
  if (auto it = openFailures.find(name); it != openFailures.end()) throw FatalError::unexpected(it->second).about(name);
  return MemoryPlatform::openInput(name);
}

std::unique_ptr<OutputFile> PlantedFailurePlatform::createOutput(const std::string& name) {
  failIfPlanted(createFailures, name);
  return std::make_unique<PlantedFailureOutput>(*this, name, MemoryPlatform::createOutput(name));
}

}  // namespace nuvrasm
