#pragma once
// How a run ended: the last line "stopped after N steps at AA: REASON" ("1 step") and the exit
// status.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "simulator/run/port_values.h"

namespace nuvrasim {

// Failed: a FatalError ended the run part-way (kept in `failure`); there is no stopped line.
enum class StopReason { Break, OutputSeen, StepLimit, NoValueLeft, Warning, Failed };

struct RunEnd {
  StopReason reason = StopReason::StepLimit;
  std::uint64_t steps = 0;            // steps executed
  int nextAddress = 0;                // the address that would run next (for NoValueLeft, the INPUT's own)
  ByteText port{};                    // OutputSeen, NoValueLeft: the port as the instruction names it
  std::string_view warning;           // Warning: the step's first warning
  std::uint64_t interruptsTaken = 0;  // whose step at FF ran
  std::exception_ptr failure;         // Failed: what ended it
};

// The clock cycles of the steps as the hardware takes them: two a step, one more for each
// interrupt taken.
inline std::uint64_t cyclesOf(const RunEnd& end) { return 2 * end.steps + end.interruptsTaken; }

// The line with its line feed; `label` names the break's address ("" where the listing names none).
std::string stoppedLine(const RunEnd& end, std::string_view label);

// `stopAsked`: a break or --until-output was given, so reaching the step limit means neither came.
// `expectationFailed` counts only where the run would otherwise have succeeded.
int exitStatusOf(const RunEnd& end, bool stopAsked, bool expectationFailed = false);

// "400 steps, 801 cycles", and with a clock ", 66.75 us at 12 MHz" (`clockText` as typed).
std::string statsText(const RunEnd& end, const std::optional<std::string>& clockText, double clockMHz);

// A time with four significant digits in the largest of ns, us, ms and s that keeps it at
// 1 or more ("66.75 us", "2.000 s", "166.7 ns").
std::string durationText(long double seconds);

}  // namespace nuvrasim
