#include "simulator/run/profile_writer.h"

#include <gtest/gtest.h>

#include "recorded_run_fixture.h"

namespace nuvrasim {
namespace {

constexpr const char* kHeader = "# callgrind format\nversion: 1\ncreator: nuvrasim 1.00\n";

TEST(ProfileWriter, SelfCostsByLineAndEachCallWithItsInclusiveCostsAtItsLine) {
  testing::RecordedRun run;
  testing::callingRun(run);
  EXPECT_EQ(callgrindProfile({"/p/prog.nvx", true}, run.map, run.words, run.recorder), std::string(kHeader) +
                                                                                           "positions: line\n"
                                                                                           "events: Steps Cycles\n"
                                                                                           "fl=/p/prog.nvx\n"
                                                                                           "fn=start\n"
                                                                                           "2 1 2\n"
                                                                                           "3 2 4\n"
                                                                                           "4 2 4\n"
                                                                                           "5 1 2\n"
                                                                                           "cfn=sub\n"
                                                                                           "calls=1 6\n"
                                                                                           "3 1 2\n"
                                                                                           "fn=sub\n"
                                                                                           "6 1 2\n"
                                                                                           "totals: 7 14\n");
}

TEST(ProfileWriter, ByAddressWithoutASource) {
  testing::RecordedRun run;
  testing::callingRun(run);
  EXPECT_EQ(callgrindProfile({"/p/prog.coe", false}, run.map, run.words, run.recorder), std::string(kHeader) +
                                                                                            "positions: instr\n"
                                                                                            "events: Steps Cycles\n"
                                                                                            "fl=/p/prog.coe\n"
                                                                                            "fn=start\n"
                                                                                            "0x00 1 2\n"
                                                                                            "0x01 2 4\n"
                                                                                            "0x02 2 4\n"
                                                                                            "0x03 1 2\n"
                                                                                            "cfn=sub\n"
                                                                                            "calls=1 0x04\n"
                                                                                            "0x01 1 2\n"
                                                                                            "fn=sub\n"
                                                                                            "0x04 1 2\n"
                                                                                            "totals: 7 14\n");
}

TEST(ProfileWriter, AnInterruptIsACallFromTheInterruptedLineWithItsExtraCycle) {
  testing::RecordedRun run;
  testing::interruptedRun(run);
  EXPECT_EQ(callgrindProfile({"/p/x.nvx", true}, run.map, run.words, run.recorder), std::string(kHeader) +
                                                                                        "positions: line\n"
                                                                                        "events: Steps Cycles\n"
                                                                                        "fl=/p/x.nvx\n"
                                                                                        "fn=(program)\n"
                                                                                        "1 1 2\n"
                                                                                        "cfn=interrupt\n"
                                                                                        "calls=1 3\n"
                                                                                        "1 1 3\n"
                                                                                        "fn=interrupt\n"
                                                                                        "3 1 3\n"
                                                                                        "totals: 2 5\n");
}

}  // namespace
}  // namespace nuvrasim
