#include "tests/support/debugger/scripted_platform.h"

namespace nuvradbg {
namespace {

// The lines of the in-memory file, each one handed out counted.
class CountingLineReader : public nuvra::LineReader {
 public:
  CountingLineReader(std::unique_ptr<nuvra::LineReader> file, int& linesRead)
      : file_(std::move(file)), linesRead_(linesRead) {}

  std::optional<std::string> readLine() override {
    std::optional<std::string> line = file_->readLine();
    if (line) ++linesRead_;
    return line;
  }

 private:
  std::unique_ptr<nuvra::LineReader> file_;
  int& linesRead_;
};

}  // namespace

void ScriptedPlatform::typeKeys(std::string_view keys) {
  for (char c : keys) addKey({std::string(1, c)});
}

int ScriptedPlatform::linesRead(const std::string& name) const {
  const auto found = linesRead_.find(name);
  return found == linesRead_.end() ? 0 : found->second;
}

std::optional<std::string> ScriptedPlatform::waitKey() {
  if (keys_.empty()) return std::nullopt;
  std::string text = std::move(keys_.front().text);
  keys_.pop_front();
  return text;
}

std::optional<std::string> ScriptedPlatform::pollKey() {
  if (++glances_ > glanceLimit_) throw ScriptExhausted();
  if (keys_.empty()) return std::nullopt;
  if (keys_.front().glancesFirst > 0) {
    --keys_.front().glancesFirst;
    return std::nullopt;
  }
  return waitKey();
}

std::optional<std::string> ScriptedPlatform::readReply() {
  if (replies_.empty()) return std::nullopt;
  std::string line = std::move(replies_.front());
  replies_.pop_front();
  if (line.size() > nuvra::kLineBound) throw FatalError::outOfMemory();
  return line;
}

std::unique_ptr<nuvra::LineReader> ScriptedPlatform::openProgram(const std::string& name) {
  if (const auto failure = failures_.find(name); failure != failures_.end()) throw failure->second;
  std::unique_ptr<nuvra::LineReader> file = MemoryFilesPlatform::openProgram(name);
  openedName_ = name;
  return std::make_unique<CountingLineReader>(std::move(file), linesRead_[name]);
}

}  // namespace nuvradbg
