#pragma once
// What ends a run, resolved from the options and the listing before the run starts.

#include <bitset>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "simulator/run/run_options.h"

namespace nuvrasim {

inline constexpr std::uint64_t kNoStep = std::numeric_limits<std::uint64_t>::max();

struct RunPlan {
  std::bitset<256> breaks;  // addresses to stop before (never before step 1)
  std::optional<OutputWanted> untilOutput;
  std::uint64_t maxSteps = kDefaultMaxSteps;
  std::vector<std::uint64_t> interrupts;  // ascending: key I as if pressed at these steps
  std::uint64_t interruptEvery = 0;       // and after every such number of steps; 0 for none
  bool stopOnWarning = false;

  // A break or an output was asked for, so the step limit coming first is no success.
  bool stopAsked() const { return breaks.any() || untilOutput.has_value(); }
};

// The steps after which an interrupt is forced, from the listed steps and the period together
// (a step named by both gets one), handed out in order without building the whole list.
class InterruptSchedule {
 public:
  explicit InterruptSchedule(const RunPlan& plan)
      : listed_(plan.interrupts.begin()), listedEnd_(plan.interrupts.end()), every_(plan.interruptEvery) {
    nextPeriodic_ = every_ == 0 ? kNoStep : every_;
  }

  // The next step due, kNoStep for none.
  std::uint64_t next() const { return listed_ != listedEnd_ && *listed_ < nextPeriodic_ ? *listed_ : nextPeriodic_; }

  // The step `step` has had its interrupt; the next is later.
  void passed(std::uint64_t step) {
    while (listed_ != listedEnd_ && *listed_ <= step) ++listed_;
    if (nextPeriodic_ > step) return;
    const std::uint64_t periods = step / every_ + 1;
    nextPeriodic_ = periods <= kNoStep / every_ ? periods * every_ : kNoStep;
  }

 private:
  std::vector<std::uint64_t>::const_iterator listed_;
  std::vector<std::uint64_t>::const_iterator listedEnd_;
  std::uint64_t every_;
  std::uint64_t nextPeriodic_;
};

}  // namespace nuvrasim
