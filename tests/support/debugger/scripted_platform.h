#pragma once
// The in-memory platform with a keyboard, for tests and fuzzing: the keyboard is a script of
// keys, port replies are a list of lines (nothing echoes them: the session ends the prompt
// line), and opening a file can be made to fail.
//
// Timing in Continuous mode is scripted per key: a key arrives after a number of glances
// (pollKey calls) that found nothing; 0 means it is already waiting. A wait for a key
// (waitKey) takes the next key whenever it arrives. The end of the script is the end of input.
// As a guard against runs that can never end, glances beyond a limit throw ScriptExhausted.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/text/line_bound.h"
#include "debugger/memory/memory_files_platform.h"
#include "debugger/session/fatal_error.h"

namespace nuvradbg {

struct ScriptedKey {
  std::string text;                // the key's bytes, letters as typed
  std::uint64_t glancesFirst = 0;  // empty glances before the key is waiting
};

class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("scripted keyboard: glance limit reached") {}
};

class ScriptedPlatform : public MemoryFilesPlatform {
 public:
  // Each character of `keys` is one key, already waiting.
  void typeKeys(std::string_view keys);
  void addKey(ScriptedKey key) { keys_.push_back(std::move(key)); }
  void addReply(std::string line) { replies_.push_back(std::move(line)); }
  // Opening this name throws the given failure (a name the file system rejects, no access...).
  void addFailingFile(const std::string& name, FatalError failure) { failures_.insert_or_assign(name, failure); }
  void setGlanceLimit(std::uint64_t limit) { glanceLimit_ = limit; }

  std::uint64_t glances() const { return glances_; }
  // Lines handed out by the reader of the named file, over all its openings.
  int linesRead(const std::string& name) const;
  // The name that was opened last, empty when none.
  const std::string& openedName() const { return openedName_; }

  std::optional<std::string> waitKey() override;
  std::optional<std::string> pollKey() override;
  std::optional<std::string> readReply() override;
  std::unique_ptr<nuvra::LineReader> openProgram(const std::string& name) override;

  // The longest line a reader hands out; a longer one throws OutOfMemory.
  static constexpr std::size_t kLineBound = nuvra::kLineBound;

 private:
  std::deque<ScriptedKey> keys_;
  std::deque<std::string> replies_;
  std::map<std::string, FatalError> failures_;
  std::map<std::string, int> linesRead_;
  std::string openedName_;
  std::uint64_t glances_ = 0;
  std::uint64_t glanceLimit_ = 10'000'000;
};

}  // namespace nuvradbg
