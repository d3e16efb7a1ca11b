#pragma once
// One debugger session: the execution loop of a loaded program with its step display, keys and
// port dialogue, as a state machine driven from outside. The front end hands in what the user
// did (a key, a reply line, the end of the input) or asks for a slice of continuous execution,
// and takes back the console text produced and what the session waits for next. Nothing in it
// blocks or touches the outside world; in Continuous mode it glances at the front end's
// KeySource at every step, so a key waiting there is seen at the very next step.
//
//   Session session(memory, &keys);
//   for (session.start(); session.status() != SessionStatus::Ended;) {
//     show(session.output());
//     session.clearOutput();
//     switch (session.status()) {
//       case SessionStatus::AwaitingKey:   session.key(nextKey()); break;      // or endOfInput()
//       case SessionStatus::AwaitingReply: session.reply(nextLine()); break;   // or endOfInput()
//       case SessionStatus::Running:       session.run(100000); break;         // then give way
//       case SessionStatus::Ended:         break;
//     }
//   }
//   show(session.output());  // ... and session.exitStatus()
//
// A FatalError (a word with a bad register digit, the end of the input at the prompt) passes
// out of the call that met it; the session has then ended with exit status 1, and its output
// holds everything written before (the prompt line ended).

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/session/fatal_error.h"
#include "debugger/session/key_commands.h"
#include "debugger/session/key_source.h"
#include "debugger/session/prompt_line_end.h"
#include "processor/debug_session.h"
#include "processor/listing_symbols.h"
#include "processor/machine_state.h"
#include "processor/port_group.h"
#include "processor/processor.h"
#include "processor/program_loader.h"
#include "processor/source_map.h"

namespace nuvradbg {

// The motions of a front end that shows the program by its source (the page); keys S and P
// stay nuvradbg's.
enum class SessionMotion : std::uint8_t {
  StepOver,  // the next step; a CALL that is taken runs on until it has returned
  StepOut,   // until a RETURN or RETURNI leaves the current routine; at depth 0 until a breakpoint
};

enum class SessionStatus : std::uint8_t {
  AwaitingKey,    // a step is shown in SingleStep mode: key() or endOfInput()
  AwaitingReply,  // the INPUT prompt is open: reply() or endOfInput()
  Running,        // Continuous mode: run()
  Ended,          // after X (exit status 0) or a failure (1)
};

class Session {
 public:
  // `keys` may be null: no key is ever waiting in Continuous mode. `from` is the state to start
  // from: the initial one, or one kept from an earlier run.
  Session(const nuvra::ProgramMemory& memory, KeySource* keys, const nuvra::MachineState& from = nuvra::MachineState{});

  // Executes the first step and shows it; in Continuous mode (a state kept from a run) it only
  // makes the session Running.
  SessionStatus start();
  // A key while one is awaited: a command acts, ends its step and, but for X and P, executes
  // and shows the next step; any other key is ignored without output.
  SessionStatus key(std::string_view keyText);
  // A typed line while the prompt is open: a valid value completes the INPUT and its step is
  // shown; otherwise the complaint and the prompt come again.
  // `lineEnd` says who ends the prompt line: the front end that read the reply, or the session.
  SessionStatus reply(std::string_view line, PromptLineEnd lineEnd = PromptLineEnd::BySession);
  // The end of the input: at a key it acts as X; at the prompt the run fails (Unexpected 62)
  // once the prompt line is ended; while Running it changes nothing (no key is waiting).
  SessionStatus endOfInput(PromptLineEnd lineEnd = PromptLineEnd::BySession);
  // A failure met by the front end while it read the reply: the prompt line is ended, and the
  // failure, named as the reply's, ends the session and is thrown.
  [[noreturn]] void failAtPrompt(FatalError failure, PromptLineEnd lineEnd = PromptLineEnd::BySession);
  // Continuous execution for at most `maxSteps` steps. Returns early as soon as there is
  // console text to show (a progress dot, say) or the session waits for something else; a step
  // that Continuous mode leaves is followed at once by the next step, shown.
  SessionStatus run(std::uint64_t maxSteps);

  // Breakpoints, set before start(): tested after a step's instruction, before the step is
  // shown or counted, in Continuous mode only, on the address that would run next (256 read as
  // 00). At one, the step is shown in full, as a port step is, with the line
  // "*** Breakpoint at AA LABEL ***" after it, and the session waits for its key. `names` (may
  // be null) gives the labels.
  void setBreakpoints(const std::bitset<256>& at, const nuvra::ProgramSymbols* names);
  // May also be called between any two calls, for breakpoints set while the session runs.
  // --symbols, set before start(): the listing's row of the step's instruction under the
  // headline of every step display and of an INPUT's prompt.
  void showSourceRows(const nuvra::ProgramSymbols& symbols) { rows_ = &symbols; }

  // What a front end with a debugger's view adds; nuvradbg never calls these, so its dialogue
  // stays as it is.
  //
  // At a key wait: ends the shown step as S does, then takes steps without showing them until
  // the motion is done, a breakpoint is next, a step warns or a key is waiting (S only stops;
  // any other command then acts as at a key wait). Then "*** Step over: N steps ***" (or
  // "Step out") and the display of the step it stopped at, with the breakpoint line where one
  // stopped it. Port steps on the way show their OUTPUT line or open the INPUT prompt, after
  // whose reply the motion goes on. The session is Running until it stops.
  SessionStatus move(SessionMotion motion);
  // At a key wait: an edit of the shown step's state, which the next step starts from, and the
  // line "*** s3 set to 1F ***". A register takes two hex digits in either case, a flag "0" or
  // "1"; anything else is refused (false) and nothing changes.
  bool setRegister(int index, std::string_view value);
  bool setFlag(nuvra::DebugSession::Flag flag, std::string_view value);
  // Pushes less pops since the start, counted across the ring's wraps.
  std::uint64_t callDepth() const;
  // The address of the next step, then each live return address, innermost first (a caller's
  // frame at its CALL, an interrupted one at the address it goes on at), then a frame for the
  // entries the ring lost; named by `map`'s routines.
  std::vector<nuvra::CallFrame> callFrames(const nuvra::SourceMap& map) const;
  // The address the next step runs (00 after FF).
  int nextAddress() const { return state().nextAddress & 0xFF; }

  SessionStatus status() const;
  // 0 after X, 1 after a failure; meaningful once Ended.
  int exitStatus() const { return exitStatus_; }

  // The console text produced since the last clearOutput.
  const std::string& output() const { return output_; }
  void clearOutput() { output_.clear(); }

  // The machine between calls: registers, flags, the address and word of the last step shown
  // or counted (`currentAddress` moves on once its key has been read) and its instruction
  // text's word (`textWord`).
  const nuvra::MachineState& state() const { return processor_.state(); }
  // Steps executed so far, each counted once it was shown or counted.
  std::uint64_t steps() const { return steps_; }

 private:
  enum class Phase : std::uint8_t {
    ExecuteNext,  // SingleStep mode: the next step is executed and shown at once
    AwaitingKey,
    AwaitingReply,
    Running,    // Continuous mode, between steps
    GlanceDue,  // Continuous mode: a step has written its dot, and glances at the next run()
    Moving,     // a motion between its steps
    Ended,
  };

  void proceed(std::uint64_t budget);
  std::uint64_t runFast(std::uint64_t budget);
  bool executeWithPortDialogue();
  void stepInFull();
  void showOrCount(std::optional<Key> glanced = std::nullopt);
  void endStep(Key key);
  Key glance();
  Key pollCommand();
  void endPromptLine(PromptLineEnd lineEnd);
  void end(int exitStatus);
  bool breakpointAt(int nextAddress) const;
  void moveStep();
  void endMoveStep();
  void stopMotion(bool atBreakpoint, Key glanced);
  std::int64_t depthAfterStep() const;
  nuvra::StepWarnings advance();
  const std::string* sourceRow() const;
  // Runs `body`; anything it throws ends the session with exit status 1 first.
  template <typename Body>
  SessionStatus guarded(Body body);

  nuvra::Processor processor_;  // with the breakpoints marked for its fast path
  std::bitset<256> breakpoints_;
  const nuvra::ProgramSymbols* names_ = nullptr;
  const nuvra::ProgramSymbols* rows_ = nullptr;
  KeySource* keys_;
  Phase phase_ = Phase::ExecuteNext;
  nuvra::PortOperation pendingInput_;
  std::string output_;
  std::uint64_t steps_ = 0;
  int exitStatus_ = 0;

  // The call depth is depthBase_ plus the stack pointer: every wrap of the ring passes the
  // general path, where advance() moves the base, so the fast path pays nothing for it.
  std::int64_t depthBase_ = 0;
  // Where forced interrupts pushed their return addresses: the depth below the push and the
  // address, valid while that slot still holds it.
  struct InterruptPush {
    std::int64_t depth;
    int returnAddress;
  };
  std::vector<InterruptPush> interruptPushes_;
  // The motion under way.
  SessionMotion motion_ = SessionMotion::StepOver;
  bool moving_ = false;
  std::uint64_t motionSteps_ = 0;
  int motionFrom_ = 0;  // the address of the motion's step under way
  std::int64_t motionDepthBefore_ = 0;
  bool overCall_ = false;         // StepOver: the first step was a CALL that was taken
  int returnAddress_ = 0;         // StepOver: where that CALL returns to
  std::int64_t returnDepth_ = 0;  // the depth the motion ends below (StepOut) or back at (StepOver)
};

}  // namespace nuvradbg
