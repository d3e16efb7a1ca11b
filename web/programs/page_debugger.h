#pragma once
// The debugger as the page runs it: nuvradbg's start-up on the in-memory platform, then one
// Session driven by the page's calls, none of which blocks. The keys the page sends wait in a
// queue that the session takes them from as it takes a script's keys from a pipe: one at each
// key wait, and in Continuous mode at the glance of the next step. Beside the keys, the page's
// debugger view: breakpoints by address, step over and out, edits of the shown step, and where
// the program stands in its source (the source assembled in memory for its map). Every call
// meets a failure as the program's main does: the run ends with its block.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debugger/app/driver.h"
#include "debugger/memory/memory_files_platform.h"
#include "debugger/session/key_source.h"
#include "debugger/session/session.h"
#include "processor/listing_symbols.h"
#include "processor/source_map.h"

namespace nuvra_web {

// The keys the page typed, in order; the hint is raised while one is waiting.
class QueuedKeys : public nuvradbg::KeySource {
 public:
  QueuedKeys() { useKeyHint(waiting_); }

  void add(std::string key);
  bool empty() const { return keys_.empty(); }
  std::optional<std::string> pollKey() override;

 private:
  std::deque<std::string> keys_;
  nuvradbg::KeyHint waiting_{0};
};

// One run of the debugger, from its start-up to its completion lines or failure block.
class PageDebugger {
 public:
  // `nuvradbg NAME` on the .coe bytes, stored on `platform` as the file that name opens; the
  // source it was assembled from and its listing log (either may be empty).
  PageDebugger(
      const std::string& name, const std::string& coe, const std::string& source, const std::string& log,
      std::unique_ptr<nuvradbg::MemoryFilesPlatform> platform = std::make_unique<nuvradbg::MemoryFilesPlatform>());

  void type(std::string key) { keys_.add(std::move(key)); }
  // Hands queued keys to a session that awaits one, and runs at most `maxSteps` continuous
  // steps; whatever the keys and the run lead to, until the session waits for more.
  void proceed(std::uint64_t maxSteps);
  // The line typed at the INPUT prompt.
  void reply(const std::string& line);
  // Breakpoints at the addresses (each byte one), replacing those before; also while a run goes on.
  void setBreakpoints(const std::string& addresses);
  void move(nuvradbg::SessionMotion motion);
  // `name` s0 to sF, CARRY, ZERO or INTERRUPT_ENABLED; false where the name or the value is
  // refused, or no step awaits its key.
  bool edit(const std::string& name, const std::string& value);

  // Where the program stands: the call depth, then a line per frame, innermost first:
  // "KIND ADDRESS LINE NAME" (LINE empty where the source has none).
  std::vector<std::string> view() const;
  // The source line of each address, 256 of them, "" where none.
  std::vector<std::string> lines() const;

  nuvradbg::SessionStatus status() const;
  int exitStatus() const { return exitStatus_; }
  double steps() const { return session_ ? static_cast<double>(session_->steps()) : 0; }
  // The console and standard-error text since the last call.
  std::vector<std::string> takeOutput();

 private:
  // Runs `body` as main runs the program: a failure ends the run with its block.
  template <typename Body>
  void guarded(Body body);
  void handOver();
  int fail(nuvra::FatalError& failure);
  void end(int exitStatus);

  std::vector<std::string> arguments_;
  nuvra::SourceMap sourceMap_;
  std::optional<nuvra::ProgramSymbols> symbols_;
  std::unique_ptr<nuvradbg::MemoryFilesPlatform> platform_;
  nuvradbg::DebuggerStart start_;
  QueuedKeys keys_;
  std::optional<nuvradbg::Session> session_;
  bool ended_ = false;
  int exitStatus_ = 0;
  std::size_t consoleTaken_ = 0;
  std::size_t diagnosticsTaken_ = 0;
};

}  // namespace nuvra_web
