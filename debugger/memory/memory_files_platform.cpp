#include "debugger/memory/memory_files_platform.h"

#include "common/failure/diagnostic_line.h"
#include "common/text/line_bound.h"
#include "debugger/session/fatal_error.h"

namespace nuvradbg {
namespace {

class StringLineReader : public nuvra::LineReader {
 public:
  explicit StringLineReader(const std::string& contents) : contents_(contents) {}

  std::optional<std::string> readLine() override {
    if (position_ >= contents_.size()) return std::nullopt;
    std::size_t end = contents_.find('\n', position_);
    const bool ended = end != std::string::npos;
    if (!ended) end = contents_.size();
    std::string line = contents_.substr(position_, end - position_);
    position_ = ended ? end + 1 : end;
    if (ended && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > nuvra::kLineBound) throw FatalError::outOfMemory();
    return line;
  }

 private:
  const std::string& contents_;
  std::size_t position_ = 0;
};

}  // namespace

void MemoryFilesPlatform::writeDiagnostic(std::string_view line) {
  diagnostics_ += nuvra::shownInDiagnostic(line);
  diagnostics_ += '\n';
}

std::unique_ptr<nuvra::LineReader> MemoryFilesPlatform::openProgram(const std::string& name) {
  const auto file = files_.find(name);
  if (file == files_.end()) throw FatalError::fileNotFound().about(name);
  return std::make_unique<StringLineReader>(file->second);
}

}  // namespace nuvradbg
