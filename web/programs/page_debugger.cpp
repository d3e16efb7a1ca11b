#include "web/programs/page_debugger.h"

#include <algorithm>
#include <bitset>

#include "assembler/in_memory/assemble_source.h"
#include "common/failure/exit_status.h"
#include "common/failure/fatal_error.h"
#include "common/failure/run_reporting_failures.h"
#include "common/text/line_bound.h"
#include "debugger/app/failure_reporter.h"

namespace nuvra_web {
namespace {

using nuvra::FatalError;
using nuvradbg::SessionStatus;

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

}  // namespace

void QueuedKeys::add(std::string key) {
  keys_.push_back(std::move(key));
  waiting_.store(1, std::memory_order_relaxed);
}

std::optional<std::string> QueuedKeys::pollKey() {
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  if (keys_.empty()) waiting_.store(0, std::memory_order_relaxed);
  return key;
}

PageDebugger::PageDebugger(const std::string& name, const std::string& coe, const std::string& source,
                           const std::string& log, std::unique_ptr<nuvradbg::MemoryFilesPlatform> platform)
    : arguments_{name},
      sourceMap_(sourceMapOf(source, name)),
      symbols_(symbolsOf(log)),
      platform_(std::move(platform)) {
  platform_->addFile(nuvradbg::programFileName(arguments_), coe);
  guarded([&] {
    start_ = nuvradbg::startDebugger(arguments_, *platform_);
    if (!start_.memory) return end(start_.exitStatus);
    session_.emplace(*start_.memory, &keys_);
    session_->start();
  });
}

void PageDebugger::proceed(std::uint64_t maxSteps) {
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

void PageDebugger::reply(const std::string& line) {
  guarded([&] {
    if (status() != SessionStatus::AwaitingReply) return;
    // As a reply read from the keyboard: a line beyond the bound fails the run at the prompt.
    if (line.size() > nuvra::kLineBound) session_->failAtPrompt(FatalError::outOfMemory());
    session_->reply(line);
  });
}

void PageDebugger::setBreakpoints(const std::string& addresses) {
  std::bitset<256> at;
  for (const char address : addresses) at.set(static_cast<unsigned char>(address));
  guarded([&] { session_->setBreakpoints(at, symbols_ ? &*symbols_ : nullptr); });
}

void PageDebugger::move(nuvradbg::SessionMotion motion) {
  guarded([&] { session_->move(motion); });
}

bool PageDebugger::edit(const std::string& name, const std::string& value) {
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

std::vector<std::string> PageDebugger::view() const {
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

std::vector<std::string> PageDebugger::lines() const {
  std::vector<std::string> lines;
  for (int address = 0; address < nuvra::kProgramWords; ++address) lines.push_back(lineText(sourceMap_.line(address)));
  return lines;
}

SessionStatus PageDebugger::status() const { return session_ && !ended_ ? session_->status() : SessionStatus::Ended; }

std::vector<std::string> PageDebugger::takeOutput() {
  std::vector<std::string> output{platform_->console().substr(consoleTaken_),
                                  platform_->diagnostics().substr(diagnosticsTaken_)};
  consoleTaken_ = platform_->console().size();
  diagnosticsTaken_ = platform_->diagnostics().size();
  return output;
}

template <typename Body>
void PageDebugger::guarded(Body body) {
  if (ended_) return;
  nuvra::runReportingFailures(
      [&] {
        body();
        handOver();
        if (session_ && session_->status() == SessionStatus::Ended) {
          nuvradbg::writeCompletionLines(*platform_);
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

void PageDebugger::handOver() {
  if (!session_) return;
  platform_->write(session_->output());
  session_->clearOutput();
}

int PageDebugger::fail(FatalError& failure) {
  handOver();
  if (session_) nuvradbg::blameProgramFile(failure, start_.openedName);
  try {
    nuvradbg::reportFailure(failure, nuvradbg::programFileName(arguments_), *platform_);
  } catch (...) {
  }
  end(nuvra::exit_status::kFailure);
  return nuvra::exit_status::kFailure;
}

void PageDebugger::end(int exitStatus) {
  ended_ = true;
  exitStatus_ = exitStatus;
}

}  // namespace nuvra_web
