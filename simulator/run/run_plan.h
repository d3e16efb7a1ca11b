#pragma once
// What ends a run, resolved from the options and the listing before the run starts.

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "simulator/run/run_options.h"

namespace nuvrasim {

struct RunPlan {
  std::bitset<256> breaks;  // addresses to stop before (never before step 1)
  std::optional<OutputWanted> untilOutput;
  std::uint64_t maxSteps = kDefaultMaxSteps;
  std::vector<std::uint64_t> interrupts;  // ascending: key I as if pressed at these steps
  bool stopOnWarning = false;

  // A break or an output was asked for, so the step limit coming first is no success.
  bool stopAsked() const { return breaks.any() || untilOutput.has_value(); }
};

}  // namespace nuvrasim
