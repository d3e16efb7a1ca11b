#include "debugger/memory/memory_files_platform.h"

#include "common/failure/diagnostic_line.h"
#include "common/files/text_lines.h"
#include "debugger/session/fatal_error.h"

namespace nuvradbg {

void MemoryFilesPlatform::writeDiagnostic(std::string_view line) {
  diagnostics_ += nuvra::shownInDiagnostic(line);
  diagnostics_ += '\n';
}

std::unique_ptr<nuvra::LineReader> MemoryFilesPlatform::openProgram(const std::string& name) {
  const auto file = files_.find(name);
  if (file == files_.end()) throw FatalError::fileNotFound().about(name);
  return std::make_unique<nuvra::TextLines>(file->second);
}

}  // namespace nuvradbg
