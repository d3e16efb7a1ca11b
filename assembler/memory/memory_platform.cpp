#include "assembler/memory/memory_platform.h"

#include "assembler/platform/fatal_error.h"
#include "common/failure/diagnostic_line.h"

namespace nuvrasm {
namespace {

class MemoryInputFile : public InputFile {
 public:
  explicit MemoryInputFile(std::string content) : content_(std::move(content)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = content_.copy(buffer, size, next_);
    next_ += count;
    return count;
  }

 private:
  std::string content_;
  std::size_t next_ = 0;
};

class MemoryOutputFile : public OutputFile {
 public:
  MemoryOutputFile(MemoryPlatform& platform, std::string name) : platform_(platform), name_(std::move(name)) {}
  void write(std::string_view text) override { content_.append(text); }
  // Like the real files, the name gets the new text only once it is closed without error.
  void close() override { platform_.files[name_] = std::move(content_); }

 private:
  MemoryPlatform& platform_;
  std::string name_;
  std::string content_;
};

}  // namespace

void MemoryPlatform::writeLine(std::string_view line) {
  if (consoleSilenced_) return;
  console.append(line);
  console.push_back('\n');
}

// Standard-error lines as the program writes them, control bytes shown.
void MemoryPlatform::writeDiagnostic(std::string_view line) {
  diagnostics.append(nuvra::shownInDiagnostic(line));
  diagnostics.push_back('\n');
}

void MemoryPlatform::writeSourceDiagnostic(std::string_view place, DiagnosticKind kind, std::string_view text) {
  writeDiagnostic(std::string(place) + " " + std::string(diagnosticKindWord(kind)) + ": " + std::string(text));
}

bool MemoryPlatform::exists(const std::string& name) { return files.contains(name); }

std::unique_ptr<InputFile> MemoryPlatform::openInput(const std::string& name) {
  auto it = files.find(name);
  if (it == files.end()) throw FatalError::fileNotFound().about(name);
  return std::make_unique<MemoryInputFile>(it->second);
}

std::string MemoryPlatform::programDirectory() { return programLocation; }

std::unique_ptr<OutputFile> MemoryPlatform::createOutput(const std::string& name) {
  return std::make_unique<MemoryOutputFile>(*this, name);
}

}  // namespace nuvrasm
