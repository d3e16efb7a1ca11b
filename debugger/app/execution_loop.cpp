#include "debugger/app/execution_loop.h"

#include "debugger/session/session.h"

namespace nuvradbg {
namespace {

// Steps per slice of continuous execution. A slice also ends at every progress dot, so this
// only bounds a run that shows nothing.
constexpr std::uint64_t kSliceSteps = 1 << 20;

void handOver(Session& session, Platform& platform) {
  if (session.output().empty()) return;
  platform.write(session.output());
  session.clearOutput();
}

// What the session waits for, from the platform; a wait blocks here.
void feed(Session& session, Platform& platform) {
  switch (session.status()) {
    case SessionStatus::AwaitingKey:
      if (const auto key = platform.waitKey())
        session.key(*key);
      else
        session.endOfInput();
      return;
    case SessionStatus::AwaitingReply: {
      std::optional<std::string> line;
      try {
        line = platform.readReply();
      } catch (const FatalError& failure) {
        session.failAtPrompt(failure, platform.promptLineEnd());
      }
      if (line)
        session.reply(*line, platform.promptLineEnd());
      else
        session.endOfInput(platform.promptLineEnd());
      return;
    }
    case SessionStatus::Running:
      session.run(kSliceSteps);
      return;
    case SessionStatus::Ended:
      return;
  }
}

}  // namespace

void runExecutionLoop(const nuvra::ProgramMemory& memory, nuvra::MachineState& state, Platform& platform,
                      const DebugAids& aids) {
  Session session(memory, &platform, state);
  if (aids.breakpoints.any()) session.setBreakpoints(aids.breakpoints, aids.symbols);
  if (aids.showSourceRows && aids.symbols != nullptr) session.showSourceRows(*aids.symbols);
  try {
    for (session.start(); session.status() != SessionStatus::Ended;) {
      handOver(session, platform);
      feed(session, platform);
    }
    handOver(session, platform);
  } catch (...) {
    state = session.state();
    handOver(session, platform);
    throw;
  }
  state = session.state();
}

}  // namespace nuvradbg
