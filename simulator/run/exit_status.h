#pragma once
// nuvrasim's exit statuses: how a run ended, for the scripts and CI jobs that run it.

#include "common/failure/exit_status.h"

namespace nuvrasim::exit_status {
// 0: a break or --until-output, or the step limit when neither was asked for.
using nuvra::exit_status::kSuccess;
// 1: a file that cannot be read or written, a bad .coe.
using nuvra::exit_status::kFailure;
// 2: the command line, a stimulus file or the listing; nothing run.
using nuvra::exit_status::kUsage;
inline constexpr int kNoValueLeft = 3;        // an INPUT found no value left for its port
inline constexpr int kStepLimitFirst = 4;     // the step limit came before the break or output asked for
inline constexpr int kStoppedOnWarning = 5;   // --stop-on-warning
inline constexpr int kExpectationFailed = 6;  // an --expect or --expect-output did not hold
}  // namespace nuvrasim::exit_status
