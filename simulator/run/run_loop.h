#pragma once
// The run: the debugger's step, with the stops of a run that nobody watches. One step, in order:
//   1. a break at the current address ends the run (never before the first step), then the
//      step limit; an INPUT whose port has no value left ends it too, that step not counted;
//   2. the instruction is executed and counted, and the step is handed to the output (its
//      port line, trace object, waveform values);
//   3. then, as after the debugger's key actions: the forced interrupt due after this step,
//      the move to the next address, the step's warnings (each handed to the output);
//   4. --until-output ends the run if this step was that OUTPUT, then --stop-on-warning if
//      the step gave a warning.
//
// `Machine` is the processor model as the run drives it:
//   int address() const                       where the next step runs, 0 to 255
//   PortStep execute()                        runs the instruction there; an INPUT does nothing
//                                             yet and hands out its port (direction In)
//   void completeInput(const PortStep&, ByteText value)   the value that INPUT reads
//   bool forceInterrupt()                     key I; true when the interrupt was taken
//   StepWarnings advance()                    the move to the next address and the step's warnings
// `Output` takes what the run shows:
//   static constexpr bool kEveryStep          false: step() is called for port steps only
//   void step(const Machine&, const StepFacts&)
//   void warning(std::uint64_t step, std::string_view text)

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "common/failure/fatal_error.h"
#include "processor/processor.h"
#include "simulator/run/port_values.h"
#include "simulator/run/run_end.h"
#include "simulator/run/run_plan.h"
#include "simulator/run/step_record.h"

namespace nuvrasim {

// The port operation of an executed step.
struct PortStep {
  PortDirection direction = PortDirection::None;
  ByteText port{};
  ByteText value{};
};

using nuvra::StepWarnings;

struct StepFacts {
  std::uint64_t step = 0;
  int address = 0;
  PortStep port;
  bool afterInterrupt = false;
};

namespace run_detail {

inline bool isWantedOutput(const PortStep& port, const std::optional<OutputWanted>& wanted) {
  return wanted && port.direction == PortDirection::Out && port.port == wanted->port &&
         (!wanted->value || port.value == *wanted->value);
}

// Hands each warning to the output; returns the first.
template <class Output>
std::string_view reportWarnings(const StepWarnings& warnings, std::uint64_t step, Output& output) {
  std::string_view first;
  for (const auto& [given, text] : {std::pair{warnings.counterRolledOver, nuvra::kCounterRolledOverText},
                                    std::pair{warnings.stackRolledOver, nuvra::kStackRolledOverText},
                                    std::pair{warnings.stackRolledUnder, nuvra::kStackRolledUnderText}}) {
    if (!given) continue;
    output.warning(step, text);
    if (first.empty()) first = text;
  }
  return first;
}

}  // namespace run_detail

// What a machine's fast path did: plain steps taken (none with a port, a warning or anything
// else to look at), and whether the step after them was carried out and waits for its end.
struct PlainStepsTaken {
  std::uint64_t steps = 0;
  bool stepCarriedOut = false;
};

// A machine may run plain steps on a fast path: at most `budget` of them, stopping before a
// word that needs the general step (a port word, an unclaimed word, a break address), or after
// one whose end is the general step's (warnings to look at, a break ahead, the budget's last).
template <class Machine>
concept HasPlainSteps = requires(Machine& machine, std::uint64_t budget) {
  { machine.runPlainSteps(budget) } -> std::same_as<PlainStepsTaken>;
};

namespace run_detail {

// The steps the fast path may take from `steps` on: up to the step limit, and short of the
// step of the next forced interrupt, which ends on the general path.
inline std::uint64_t plainBudget(std::uint64_t steps, const RunPlan& plan, const InterruptSchedule& interrupts) {
  std::uint64_t last = plan.maxSteps;
  if (interrupts.next() != kNoStep) last = std::min(last, interrupts.next() - 1);
  return last > steps ? last - steps : 0;
}

}  // namespace run_detail

// Without a fast path, or with an output that sees every step, every step is a general one.
// A FatalError of the machine or the output ends the run as StopReason::Failed, the failure
// kept in the end for the caller to report once it has looked at what ran.
template <class Machine, class Output>
RunEnd runProgram(Machine& machine, const RunPlan& plan, PortValues& inputs, Output& output) {
  constexpr bool kFastPath = HasPlainSteps<Machine> && !Output::kEveryStep;
  RunEnd end;
  std::uint64_t steps = 0;
  InterruptSchedule interrupts(plan);
  bool afterInterrupt = false;
  std::uint64_t lastInterruptAfter = 0;  // the step after which the last interrupt was taken
  const auto stop = [&](StopReason reason, int address) {
    // An interrupt taken after the last step never reached its step at FF, so took no cycle.
    if (end.interruptsTaken > 0 && lastInterruptAfter == steps) --end.interruptsTaken;
    end.reason = reason;
    end.steps = steps;
    end.nextAddress = address;
    return end;
  };

  try {
    for (;;) {
      bool carriedOut = false;
      if constexpr (kFastPath) {
        // The first step is never stopped by a break, so the fast path, which breaks marks as
        // words for the general step, begins after it.
        if (steps > 0) {
          const PlainStepsTaken plain = machine.runPlainSteps(run_detail::plainBudget(steps, plan, interrupts));
          steps += plain.steps;
          carriedOut = plain.stepCarriedOut;
        }
      }
      const int address = machine.address();
      PortStep port;
      if (!carriedOut) {
        if (plan.breaks[address] && steps > 0) [[unlikely]]
          return stop(StopReason::Break, address);
        if (steps == plan.maxSteps) [[unlikely]]
          return stop(StopReason::StepLimit, address);
        port = machine.execute();
        if (port.direction == PortDirection::In) [[unlikely]] {
          const std::optional<ByteText> value = inputs.take(port.port);
          if (!value) {
            end.port = port.port;
            return stop(StopReason::NoValueLeft, address);
          }
          port.value = *value;
          machine.completeInput(port, *value);
        }
      }
      ++steps;
      if (Output::kEveryStep || port.direction != PortDirection::None)
        output.step(machine, StepFacts{steps, address, port, afterInterrupt});
      afterInterrupt = false;

      if (interrupts.next() == steps) [[unlikely]] {
        afterInterrupt = machine.forceInterrupt();
        if (afterInterrupt) {
          ++end.interruptsTaken;
          lastInterruptAfter = steps;
        }
        interrupts.passed(steps);
      }
      const StepWarnings warnings = machine.advance();
      std::string_view firstWarning;
      if (warnings.any()) [[unlikely]]
        firstWarning = run_detail::reportWarnings(warnings, steps, output);
      if (port.direction == PortDirection::Out && run_detail::isWantedOutput(port, plan.untilOutput)) {
        end.port = port.port;
        return stop(StopReason::OutputSeen, machine.address());
      }
      if (plan.stopOnWarning && !firstWarning.empty()) {
        end.warning = firstWarning;
        return stop(StopReason::Warning, machine.address());
      }
    }
  } catch (const nuvra::FatalError&) {
    end.failure = std::current_exception();
    return stop(StopReason::Failed, machine.address());
  }
}

}  // namespace nuvrasim
