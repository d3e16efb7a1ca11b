#include "simulator/run/run_end.h"

#include <gtest/gtest.h>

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
  };
  const auto end = [](StopReason reason, std::uint64_t steps, int next, ByteText port = {},
                      std::string_view warning = {}) {
    return RunEnd{reason, steps, next, port, warning};
  };
  for (const Case& c : std::vector<Case>{
           {end(StopReason::Break, 12, 0x05), "loop", true, "stopped after 12 steps at 05: break at 05 (loop)\n", 0},
           {end(StopReason::Break, 7, 0xFF), "", true, "stopped after 7 steps at FF: break at FF\n", 0},
           {end(StopReason::OutputSeen, 3, 0x03, {'0', '1'}), "", true,
            "stopped after 3 steps at 03: output to port 01\n", 0},
           {end(StopReason::StepLimit, 1000000, 0x06), "", false, "stopped after 1000000 steps at 06: step limit\n", 0},
           {end(StopReason::StepLimit, 0, 0x00), "", true, "stopped after 0 steps at 00: step limit\n", 4},
           {end(StopReason::StepLimit, 1, 0x01), "", true, "stopped after 1 step at 01: step limit\n", 4},
           {end(StopReason::NoValueLeft, 4, 0x02, {'1', '0'}), "", false,
            "stopped after 4 steps at 02: no value left for port 10\n", 3},
           {end(StopReason::Warning, 256, 0x00, {}, "The program address counter has rolled over"), "", true,
            "stopped after 256 steps at 00: warning: The program address counter has rolled over\n", 5},
       }) {
    EXPECT_EQ(stoppedLine(c.end, c.label), c.line);
    EXPECT_EQ(exitStatusOf(c.end, c.stopAsked), c.status) << c.line;
  }
}

}  // namespace
}  // namespace nuvrasim
