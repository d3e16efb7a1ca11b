#pragma once
// A program under a debugger's control, for front ends that show it by its source (a debug
// adapter, the page): breakpoints, single steps, step over and out, run to an address, pause,
// edits of registers and flags, port values, a forced interrupt and the call stack as frames.
// Plain data in and out; it never blocks and owns no clock or channel. A front end starts a
// motion, then calls run() in slices until it stops, and may set breakpoints, give port values
// or pause between slices:
//
//   DebugSession session(words, sourceMap);
//   session.setBreakpoint(0x12, true);
//   session.start(Motion::Continue);
//   Stop stop;
//   while (!(stop = session.run(100000)).stopped()) handleRequestsMeanwhile();
//   for (const PortEvent& event : session.takePortEvents()) show(event);
//
// A step is the processor's execute, its INPUT value from the queue of its port, the forced
// interrupt where one is due, and advance. The machine is always seen between steps: its
// current address is the next instruction to run.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "processor/call_depth.h"
#include "processor/processor.h"
#include "processor/source_map.h"

namespace nuvra {

enum class Motion {
  Step,      // one instruction
  StepOver,  // one instruction; a CALL that is taken runs until it has returned
  StepOut,   // until a RETURN or RETURNI leaves the current frame; at depth 0 as Continue
  Continue,  // until a breakpoint
  RunTo,     // until a breakpoint or the address given to start
};

struct Stop {
  enum class Reason {
    None,        // still running: the slice's budget is used up
    Step,        // the motion is done
    Breakpoint,  // before the instruction at a breakpoint, or a motion ended on one
    Pause,       // pause() was asked for
    Warning,     // a program counter or stack warning, with stopOnWarnings; `text` the warning
    NoInput,     // an INPUT found no value left for its port; `text` says which; the INPUT has not run
    Ended,       // going on from an INPUT without a value ends the program: exit status 3
  };
  Reason reason = Reason::None;
  std::string text;
  bool stopped() const { return reason != Reason::None; }
};

// One port operation as the program made it.
struct PortEvent {
  bool output = false;  // OUTPUT; else INPUT
  ByteText port{'0', '0'};
  ByteText value{'0', '0'};
};

// One entry of the call stack, innermost first.
struct CallFrame {
  enum class Kind { Current, Caller, Interrupted, Lost };
  Kind kind = Kind::Current;
  int address = 0;                  // Current: the next instruction; Caller: its CALL; Interrupted: where it goes on
  std::string name;                 // the routine's; "interrupt" for an interrupted frame; "?" where none is known
  std::optional<std::size_t> line;  // the source line of `address`
};

class DebugSession {
 public:
  static constexpr std::string_view kUnknownRoutine = "?";
  static constexpr std::string_view kInterruptFrame = "interrupt";
  static constexpr std::string_view kLostFrames = "(older return addresses lost)";

  explicit DebugSession(const ProgramMemory& words, SourceMap sourceMap = {});

  const Processor& processor() const { return processor_; }
  const MachineState& state() const { return processor_.state(); }
  const SourceMap& sourceMap() const { return sourceMap_; }
  int address() const;                            // the next instruction to run
  std::uint64_t steps() const { return steps_; }  // steps completed
  std::uint64_t depth() const { return depth_.depth(); }
  bool ended() const { return ended_; }

  // Breakpoints by address; any time, also between the slices of a run.
  void setBreakpoint(int address, bool on) { breakpoints_.set(static_cast<std::size_t>(address & 0xFF), on); }
  void clearBreakpoints() { breakpoints_.reset(); }
  bool breakpoint(int address) const { return breakpoints_.test(static_cast<std::size_t>(address & 0xFF)); }
  // Stop at the program counter and stack warnings (otherwise they only pass by in warnings()).
  void setStopOnWarnings(bool on) { stopOnWarnings_ = on; }

  // Values INPUT reads from the port, after those already waiting.
  void addInputs(ByteText port, const std::vector<ByteText>& values);
  // The values still waiting for the port, in order.
  std::vector<ByteText> waitingInputs(ByteText port) const;
  // The last value written to the port; nullopt before any.
  std::optional<ByteText> lastOutput(ByteText port) const;
  // The ports that have had a value written or given, ascending.
  std::vector<int> portsInUse() const;
  // Port operations since the last call, in order.
  std::vector<PortEvent> takePortEvents();
  // Warnings that passed by without stopping, since the last call, as the debugger words them.
  std::vector<std::string> takeWarnings();

  // The interrupt of key I after the next step's instruction (taken only where interrupts are
  // enabled then), and after each listed step (counted from 1) as a batch run forces them.
  void forceInterrupt() { interruptDue_ = true; }
  void scheduleInterrupts(std::vector<std::uint64_t> afterSteps);

  // Edits between steps. Registers take two hex digits in either case, flags "0" or "1";
  // false (and nothing changed) for anything else.
  bool setRegister(int index, std::string_view value);
  enum class Flag { Carry, Zero, InterruptEnabled };
  bool setFlag(Flag flag, std::string_view value);

  // A motion from where the machine stands. With `breakHere` a breakpoint at the current
  // address stops before its instruction runs (the start of a program); otherwise the first
  // step always runs. `target` is RunTo's address.
  void start(Motion motion, bool breakHere = false, int target = 0);
  // Runs at most `budget` steps of the motion; Reason::None while it goes on. Without a motion
  // going on it runs nothing and says Reason::Step (Reason::Ended once the program has ended).
  Stop run(std::uint64_t budget);
  bool running() const { return running_; }
  // Ends the motion going on: the next run() stops with Reason::Pause before another step. The
  // next start() forgets a pause asked for while nothing ran.
  void pause() { pauseAsked_ = true; }

  // The current address, then each live return address, innermost first, then a Lost entry
  // where the ring has wrapped over older ones.
  std::vector<CallFrame> callFrames() const;

 private:
  enum class StepResult { Done, NoInput, Ended };
  StepResult step(Stop& stop);
  std::string routineName(int address) const;
  bool motionDone() const;

  Processor processor_;
  SourceMap sourceMap_;
  CallDepth depth_;
  std::bitset<256> breakpoints_;
  bool stopOnWarnings_ = false;
  std::array<std::vector<ByteText>, 256> inputs_;
  std::array<std::size_t, 256> inputsTaken_{};
  std::array<std::optional<ByteText>, 256> outputs_;
  std::vector<PortEvent> portEvents_;
  std::vector<std::string> warnings_;
  bool interruptDue_ = false;
  std::vector<std::uint64_t> interruptSteps_;  // ascending
  std::size_t nextInterrupt_ = 0;
  std::uint64_t steps_ = 0;

  Motion motion_ = Motion::Step;
  bool running_ = false;
  bool checkBreakHere_ = false;
  bool pauseAsked_ = false;
  bool waitingForInput_ = false;  // stopped at an INPUT that found no value
  bool ended_ = false;
  int returnAddress_ = 0;          // StepOver: where the CALL returns to
  std::uint64_t returnDepth_ = 0;  // StepOver: the depth before the CALL; StepOut: the frame's
  bool overCall_ = false;          // StepOver: the CALL was taken
  int target_ = 0;
};

}  // namespace nuvra
