#include "debugger/testing/scripted_platform.h"

namespace nuvradbg {
namespace {

// Hands out the lines of a string: a line ends at a line feed, a carriage return before it
// is dropped, and a last line without a line end still counts.
class StringLineReader : public nuvra::LineReader {
 public:
  // Both references are kept, so the text and the counter must outlive the reader.
  StringLineReader(const std::string& contents, int& linesRead) : contents_(contents), linesRead_(linesRead) {}

  std::optional<std::string> readLine() override {
    if (position_ >= contents_.size()) return std::nullopt;
    std::size_t end = contents_.find('\n', position_);
    const bool ended = end != std::string::npos;
    if (!ended) end = contents_.size();
    std::string line = contents_.substr(position_, end - position_);
    position_ = ended ? end + 1 : end;
    // A carriage return at the very end of the text, with no line feed after it, stays in the
    // line.
    if (ended && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > ScriptedPlatform::kLineBound) throw FatalError::outOfMemory();
    ++linesRead_;
    return line;
  }

 private:
  const std::string& contents_;
  int& linesRead_;
  std::size_t position_ = 0;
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
  // Counted before the queue is looked at, so a loop that polls without end stops with an
  // exception.
  if (++glances_ > glanceLimit_) throw ScriptExhausted();
  if (keys_.empty()) return std::nullopt;
  // With glancesFirst at 2, two polls find nothing and the third takes the key; waitKey ignores
  // this count.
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
  const auto file = files_.find(name);
  if (file == files_.end()) throw FatalError::fileNotFound().about(name);
  openedName_ = name;
  return std::make_unique<StringLineReader>(file->second, linesRead_[name]);
}

}  // namespace nuvradbg
