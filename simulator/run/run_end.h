#pragma once
// How a run ended: the last line "stopped after N steps at AA: REASON" ("1 step") and the exit
// status.

#include <cstdint>
#include <string>
#include <string_view>

#include "simulator/run/port_values.h"

namespace nuvrasim {

enum class StopReason { Break, OutputSeen, StepLimit, NoValueLeft, Warning };

struct RunEnd {
  StopReason reason = StopReason::StepLimit;
  std::uint64_t steps = 0;   // steps executed
  int nextAddress = 0;       // the address that would run next (for NoValueLeft, the INPUT's own)
  ByteText port{};           // OutputSeen, NoValueLeft: the port as the instruction names it
  std::string_view warning;  // Warning: the step's first warning
};

// The line with its line feed; `label` names the break's address ("" where the listing names none).
std::string stoppedLine(const RunEnd& end, std::string_view label);

// `stopAsked`: a break or --until-output was given, so reaching the step limit means neither came.
int exitStatusOf(const RunEnd& end, bool stopAsked);

}  // namespace nuvrasim
