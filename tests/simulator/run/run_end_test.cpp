#include "simulator/run/run_end.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nuvrasim {
namespace {

TEST(RunEnd, TheStoppedLineAndTheExitStatusOfEachWayARunEnds) {
  struct Case {
    RunEnd end;
    std::string label;
    bool stopAsked;
    std::string line;
    int status;
    int statusWhenAnExpectationFailed;  // 1, 2 and 3 as before, then 4, then 5, then 6
  };
  const auto end = [](StopReason reason, std::uint64_t steps, int next, ByteText port = {},
                      std::string_view warning = {}) {
    RunEnd e;
    e.reason = reason;
    e.steps = steps;
    e.nextAddress = next;
    e.port = port;
    e.warning = warning;
    return e;
  };
  for (const Case& c : std::vector<Case>{
           {end(StopReason::Break, 12, 0x05), "loop", true, "stopped after 12 steps at 05: break at 05 (loop)\n", 0, 6},
           {end(StopReason::Break, 7, 0xFF), "", true, "stopped after 7 steps at FF: break at FF\n", 0, 6},
           {end(StopReason::OutputSeen, 3, 0x03, {'0', '1'}), "", true,
            "stopped after 3 steps at 03: output to port 01\n", 0, 6},
           {end(StopReason::StepLimit, 1000000, 0x06), "", false, "stopped after 1000000 steps at 06: step limit\n", 0,
            6},
           {end(StopReason::StepLimit, 0, 0x00), "", true, "stopped after 0 steps at 00: step limit\n", 4, 4},
           {end(StopReason::StepLimit, 1, 0x01), "", true, "stopped after 1 step at 01: step limit\n", 4, 4},
           {end(StopReason::NoValueLeft, 4, 0x02, {'1', '0'}), "", false,
            "stopped after 4 steps at 02: no value left for port 10\n", 3, 3},
           {end(StopReason::Warning, 256, 0x00, {}, "The program address counter has rolled over"), "", true,
            "stopped after 256 steps at 00: warning: The program address counter has rolled over\n", 5, 5},
       }) {
    EXPECT_EQ(stoppedLine(c.end, c.label), c.line);
    EXPECT_EQ(exitStatusOf(c.end, c.stopAsked), c.status) << c.line;
    EXPECT_EQ(exitStatusOf(c.end, c.stopAsked, true), c.statusWhenAnExpectationFailed) << c.line;
  }
}

TEST(RunEnd, CyclesAreTwoAStepAndOneMoreForEachInterruptTaken) {
  const struct {
    std::uint64_t steps;
    std::uint64_t interrupts;
    std::optional<std::string> clock;
    double mhz;
    std::string text;
  } cases[] = {
      {1, 0, std::nullopt, 0, "1 step, 2 cycles"},
      {400, 1, std::nullopt, 0, "400 steps, 801 cycles"},
      {400, 1, "12", 12, "400 steps, 801 cycles, 66.75 us at 12 MHz"},
      {0, 0, "12", 12, "0 steps, 0 cycles, 0.000 s at 12 MHz"},
      {1, 0, "12", 12, "1 step, 2 cycles, 166.7 ns at 12 MHz"},
      {1, 0, "2", 2, "1 step, 2 cycles, 1.000 us at 2 MHz"},
      {500, 0, "1", 1, "500 steps, 1000 cycles, 1.000 ms at 1 MHz"},
      {6000000, 0, "12.0", 12, "6000000 steps, 12000000 cycles, 1.000 s at 12.0 MHz"},
      {1000000000, 0, "0.5", 0.5, "1000000000 steps, 2000000000 cycles, 4000 s at 0.5 MHz"},
      {123456789, 0, "1", 1, "123456789 steps, 246913578 cycles, 246.9 s at 1 MHz"},
  };
  for (const auto& c : cases) {
    RunEnd end;
    end.steps = c.steps;
    end.interruptsTaken = c.interrupts;
    EXPECT_EQ(statsText(end, c.clock, c.mhz), c.text);
  }
}

TEST(RunEnd, ADurationKeepsFourSignificantDigitsAndRoundsIntoTheNextUnit) {
  const std::pair<long double, std::string> cases[] = {
      {66.75e-6L, "66.75 us"},   {999.96e-9L, "1.000 us"}, {999.94e-9L, "999.9 ns"}, {0.5e-9L, "0.5000 ns"},
      {1.23456e-3L, "1.235 ms"}, {12345.6L, "12350 s"},    {59.99999L, "60.00 s"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(durationText(seconds), text) << text;
}

}  // namespace
}  // namespace nuvrasim
