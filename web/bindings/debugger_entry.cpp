// The debugger as the page runs it: nuvradbg's start-up on the in-memory platform, then one
// Session driven by the page's calls, none of which blocks. The keys the page sends wait in a
// queue that the session takes them from as it takes a script's keys from a pipe: one at each
// key wait, and in Continuous mode at the glance of the next step. Beside the keys, the page's
// debugger view: breakpoints by address, step over and out, edits of the shown step, and where
// the program stands in its source (the source assembled in memory for its map).

#include <emscripten/emscripten.h>

#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "assembler/in_memory/assemble_source.h"
#include "common/failure/exit_status.h"
#include "common/failure/fatal_error.h"
#include "common/failure/run_reporting_failures.h"
#include "common/text/line_bound.h"
#include "debugger/app/driver.h"
#include "debugger/app/failure_reporter.h"
#include "debugger/session/key_source.h"
#include "debugger/session/session.h"
#include "debugger/testing/scripted_platform.h"
#include "processor/listing_symbols.h"
#include "processor/source_map.h"
#include "web/bindings/exchange.h"

namespace nuvra_web {
namespace {

using nuvra::FatalError;
using nuvradbg::Session;
using nuvradbg::SessionStatus;

// Input slots of the calls below.
constexpr int kTextSlot = 0;
constexpr int kProgramSlot = 1;
constexpr int kSourceSlot = 2;
constexpr int kListingSlot = 3;
constexpr int kValueSlot = 1;

// The map of the source the .coe file was assembled from; none for a source that does not
// assemble as it stands (the map then knows no address).
nuvra::SourceMap sourceMapOf(const std::string& source, const std::string& name) {
  if (source.empty()) return {};
  try {
    nuvrasm::AssembledSource assembled = nuvrasm::assembleSource(source, name + ".nvx");
    return assembled.clean() ? std::move(assembled.sourceMap) : nuvra::SourceMap{};
  } catch (const FatalError&) {
    return {};
  }
}

// The labels of the listing log, for the breakpoint line; none for a log that is not one.
std::optional<nuvra::ProgramSymbols> symbolsOf(const std::string& log) {
  if (log.empty()) return std::nullopt;
  try {
    nuvra::ListingReader reader;
    for (std::size_t start = 0; start < log.size();) {
      std::size_t end = log.find('\n', start);
      if (end == std::string::npos) end = log.size();
      std::string_view line(log.data() + start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      reader.take(line);
      start = end + 1;
    }
    return reader.finish();
  } catch (const nuvra::ListingFormatError&) {
    return std::nullopt;
  }
}

std::string lineText(std::optional<std::size_t> line) { return line ? std::to_string(*line) : std::string(); }

std::string_view kindName(nuvra::CallFrame::Kind kind) {
  switch (kind) {
    case nuvra::CallFrame::Kind::Current:
      return "current";
    case nuvra::CallFrame::Kind::Caller:
      return "caller";
    case nuvra::CallFrame::Kind::Interrupted:
      return "interrupted";
    case nuvra::CallFrame::Kind::Lost:
      return "lost";
  }
  return "lost";
}

// The keys the page typed, in order; the hint is raised while one is waiting.
class QueuedKeys : public nuvradbg::KeySource {
 public:
  QueuedKeys() { useKeyHint(waiting_); }

  void add(std::string key) {
    keys_.push_back(std::move(key));
    waiting_.store(1, std::memory_order_relaxed);
  }
  bool empty() const { return keys_.empty(); }

  std::optional<std::string> pollKey() override {
    if (keys_.empty()) return std::nullopt;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    if (keys_.empty()) waiting_.store(0, std::memory_order_relaxed);
    return key;
  }

 private:
  std::deque<std::string> keys_;
  nuvradbg::KeyHint waiting_{0};
};

// The session's codes for the page (web/page/debugger.js).
int codeOf(SessionStatus status) {
  switch (status) {
    case SessionStatus::AwaitingKey:
      return 0;
    case SessionStatus::AwaitingReply:
      return 1;
    case SessionStatus::Running:
      return 2;
    case SessionStatus::Ended:
      return 3;
  }
  return 3;
}

// One run of the debugger, from its start-up to its completion lines or failure block.
class PageDebugger {
 public:
  PageDebugger(const std::string& name, const std::string& coe, const std::string& source, const std::string& log)
      : arguments_{name}, sourceMap_(sourceMapOf(source, name)), symbols_(symbolsOf(log)) {
    platform_.addFile(nuvradbg::programFileName(arguments_), coe);
    guarded([&] {
      start_ = nuvradbg::startDebugger(arguments_, platform_);
      if (!start_.memory) return end(start_.exitStatus);
      session_.emplace(*start_.memory, &keys_);
      session_->start();
    });
  }

  void type(std::string key) { keys_.add(std::move(key)); }

  // Hands queued keys to a session that awaits one, and runs at most `maxSteps` continuous
  // steps; whatever the keys and the run lead to, until the session waits for more.
  void proceed(std::uint64_t maxSteps) {
    guarded([&] {
      for (std::uint64_t budget = maxSteps;;) {
        if (status() == SessionStatus::AwaitingKey && !keys_.empty()) {
          session_->key(*keys_.pollKey());
        } else if (status() == SessionStatus::Running && budget > 0) {
          const std::uint64_t before = session_->steps();
          session_->run(budget);
          budget -= std::min(budget, std::max<std::uint64_t>(session_->steps() - before, 1));
        } else {
          return;
        }
      }
    });
  }

  void reply(const std::string& line) {
    guarded([&] {
      if (status() != SessionStatus::AwaitingReply) return;
      // As a reply read from the keyboard: a line beyond the bound fails the run at the prompt.
      if (line.size() > nuvra::kLineBound) session_->failAtPrompt(FatalError::outOfMemory());
      session_->reply(line);
    });
  }

  // Breakpoints at the addresses, replacing those before; also while a run goes on.
  void setBreakpoints(const std::string& addresses) {
    std::bitset<256> at;
    for (const char address : addresses) at.set(static_cast<unsigned char>(address));
    guarded([&] { session_->setBreakpoints(at, symbols_ ? &*symbols_ : nullptr); });
  }

  void move(nuvradbg::SessionMotion motion) {
    guarded([&] { session_->move(motion); });
  }

  // `name` s0 to sF, CARRY, ZERO or INTERRUPT_ENABLED; false where the name or the value is
  // refused, or no step awaits its key.
  bool edit(const std::string& name, const std::string& value) {
    bool accepted = false;
    guarded([&] {
      using Flag = nuvra::DebugSession::Flag;
      if (name.size() == 2 && name[0] == 's' && nuvra::isHexDigit(name[1]))
        accepted = session_->setRegister(nuvra::hexDigitValue(name[1]), value);
      else if (name == "CARRY")
        accepted = session_->setFlag(Flag::Carry, value);
      else if (name == "ZERO")
        accepted = session_->setFlag(Flag::Zero, value);
      else if (name == "INTERRUPT_ENABLED")
        accepted = session_->setFlag(Flag::InterruptEnabled, value);
    });
    return accepted;
  }

  // Where the program stands: the call depth, then a line per frame, innermost first:
  // "KIND ADDRESS LINE NAME" (LINE empty where the source has none).
  std::vector<std::string> view() const {
    if (!session_ || ended_) return {};
    std::vector<std::string> lines{std::to_string(session_->callDepth())};
    for (const nuvra::CallFrame& frame : session_->callFrames(sourceMap_)) {
      std::string line(kindName(frame.kind));
      line += ' ';
      line += nuvra::byteDigitsText(frame.address);
      line += ' ' + lineText(frame.line) + ' ' + frame.name;
      lines.push_back(std::move(line));
    }
    return lines;
  }

  // The source line of each address, 256 of them, "" where none.
  std::vector<std::string> lines() const {
    std::vector<std::string> lines;
    for (int address = 0; address < nuvra::kProgramWords; ++address)
      lines.push_back(lineText(sourceMap_.line(address)));
    return lines;
  }

  SessionStatus status() const { return session_ && !ended_ ? session_->status() : SessionStatus::Ended; }
  int exitStatus() const { return exitStatus_; }
  double steps() const { return session_ ? static_cast<double>(session_->steps()) : 0; }

  // The console and standard-error text since the last call.
  std::vector<std::string> takeOutput() {
    std::vector<std::string> output{platform_.console().substr(consoleTaken_),
                                    platform_.diagnostics().substr(diagnosticsTaken_)};
    consoleTaken_ = platform_.console().size();
    diagnosticsTaken_ = platform_.diagnostics().size();
    return output;
  }

 private:
  // Runs `body` as main runs the program: a failure ends the run with its block.
  template <typename Body>
  void guarded(Body body) {
    if (ended_) return;
    nuvra::runReportingFailures(
        [&] {
          body();
          handOver();
          if (session_ && session_->status() == SessionStatus::Ended) {
            nuvradbg::writeCompletionLines(platform_);
            end(session_->exitStatus());
          }
          return 0;
        },
        [&](FatalError failure) { return fail(failure); },
        [&](std::string_view) {
          FatalError failure = FatalError::unexpected(nuvra::code::kFileFailure);
          return fail(failure);
        });
  }

  void handOver() {
    if (!session_) return;
    platform_.write(session_->output());
    session_->clearOutput();
  }

  int fail(FatalError& failure) {
    handOver();
    if (session_) nuvradbg::blameProgramFile(failure, start_.openedName);
    try {
      nuvradbg::reportFailure(failure, nuvradbg::programFileName(arguments_), platform_);
    } catch (...) {
    }
    end(nuvra::exit_status::kFailure);
    return nuvra::exit_status::kFailure;
  }

  void end(int exitStatus) {
    ended_ = true;
    exitStatus_ = exitStatus;
  }

  std::vector<std::string> arguments_;
  nuvra::SourceMap sourceMap_;
  std::optional<nuvra::ProgramSymbols> symbols_;
  nuvradbg::ScriptedPlatform platform_;
  nuvradbg::DebuggerStart start_;
  QueuedKeys keys_;
  std::optional<Session> session_;
  bool ended_ = false;
  int exitStatus_ = 0;
  std::size_t consoleTaken_ = 0;
  std::size_t diagnosticsTaken_ = 0;
};

std::unique_ptr<PageDebugger> current;

int answer() {
  setResults(current->takeOutput());
  return codeOf(current->status());
}

}  // namespace
}  // namespace nuvra_web

using nuvra_web::current;

// Starts `nuvradbg NAME` (NAME in input slot 0) on the .coe bytes in slot 1, stored as the file
// that name opens; slot 2 holds the source it was assembled from and slot 3 its listing log
// (either may be empty). Each call returns the session's code (0 awaiting a key, 1 awaiting a
// reply, 2 running, 3 ended) and leaves as results the console text and the standard-error text
// it produced.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_start() {
  using nuvra_web::input;
  current = std::make_unique<nuvra_web::PageDebugger>(input(nuvra_web::kTextSlot), input(nuvra_web::kProgramSlot),
                                                      input(nuvra_web::kSourceSlot), input(nuvra_web::kListingSlot));
  return nuvra_web::answer();
}

// The breakpoints: each byte of slot 0 an address.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_breakpoints() {
  if (!current) return 3;
  current->setBreakpoints(nuvra_web::input(nuvra_web::kTextSlot));
  return nuvra_web::answer();
}

// Step over (0) or step out (1) from the step awaiting its key.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_move(int motion) {
  if (!current) return 3;
  current->move(motion == 0 ? nuvradbg::SessionMotion::StepOver : nuvradbg::SessionMotion::StepOut);
  return nuvra_web::answer();
}

// The register or flag named in slot 0 set to the value in slot 1; -1 (nothing changed, no
// results) where it is refused.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_edit() {
  if (!current) return 3;
  if (!current->edit(nuvra_web::input(nuvra_web::kTextSlot), nuvra_web::input(nuvra_web::kValueSlot))) return -1;
  return nuvra_web::answer();
}

// Results: the call depth and the frames (PageDebugger::view).
extern "C" EMSCRIPTEN_KEEPALIVE void nuvra_debug_view() {
  nuvra_web::setResults(current ? current->view() : std::vector<std::string>{});
}

// Results: the source line of each of the 256 addresses.
extern "C" EMSCRIPTEN_KEEPALIVE void nuvra_debug_lines() {
  nuvra_web::setResults(current ? current->lines() : std::vector<std::string>{});
}

// Queues the key in slot 0 (its bytes, letters as typed); nuvra_debug_proceed hands it over.
extern "C" EMSCRIPTEN_KEEPALIVE void nuvra_debug_type() {
  if (current) current->type(nuvra_web::input(nuvra_web::kTextSlot));
}

extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_proceed(double maxSteps) {
  if (!current) return 3;
  current->proceed(static_cast<std::uint64_t>(maxSteps));
  return nuvra_web::answer();
}

// The line in slot 0, typed at the INPUT prompt.
extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_reply() {
  if (!current) return 3;
  current->reply(nuvra_web::input(nuvra_web::kTextSlot));
  return nuvra_web::answer();
}

extern "C" EMSCRIPTEN_KEEPALIVE int nuvra_debug_exit_status() { return current ? current->exitStatus() : 0; }

// Steps executed so far (a double, exact up to 2^53).
extern "C" EMSCRIPTEN_KEEPALIVE double nuvra_debug_steps() { return current ? current->steps() : 0; }
