#pragma once
// A Platform whose files are strings and whose console and standard error are captured, each as
// one string; it has no keyboard and no one to type a reply (both are at their end), for a front
// end that hands keys and replies to the session itself, as the page does.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "debugger/platform/platform.h"

namespace nuvradbg {

class MemoryFilesPlatform : public Platform {
 public:
  void addFile(const std::string& name, std::string contents) { files_[name] = std::move(contents); }

  const std::string& console() const { return console_; }
  // Every standard-error line, each ended by "\n".
  const std::string& diagnostics() const { return diagnostics_; }

  void write(std::string_view text) override { console_ += text; }
  // As the program writes them, control bytes shown.
  void writeDiagnostic(std::string_view line) override;
  std::optional<std::string> waitKey() override { return std::nullopt; }
  std::optional<std::string> pollKey() override { return std::nullopt; }
  std::optional<std::string> readReply() override { return std::nullopt; }
  bool exists(const std::string& name) override { return files_.contains(name); }
  // The file's lines: a line ends at a line feed, a carriage return before it is dropped, and a
  // last line without a line end still counts. A line beyond the bound throws OutOfMemory.
  std::unique_ptr<nuvra::LineReader> openProgram(const std::string& name) override;

 private:
  std::map<std::string, std::string> files_;
  std::string console_;
  std::string diagnostics_;
};

}  // namespace nuvradbg
