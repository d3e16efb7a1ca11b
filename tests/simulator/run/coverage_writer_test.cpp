#include "simulator/run/coverage_writer.h"

#include <gtest/gtest.h>

#include "recorded_run_fixture.h"

namespace nuvrasim {
namespace {

TEST(CoverageWriter, LinesBranchesAndRoutinesInGeninfosOrder) {
  testing::RecordedRun run;
  testing::callingRun(run);
  EXPECT_EQ(coverageTracefile("/p/prog.nvx", run.map, run.words, run.recorder),
            "TN:\n"
            "SF:/p/prog.nvx\n"
            "FN:2,start\n"
            "FN:6,sub\n"
            "FNDA:1,start\n"
            "FNDA:1,sub\n"
            "FNF:2\n"
            "FNH:2\n"
            "BRDA:3,0,0,1\n"
            "BRDA:3,0,1,1\n"
            "BRDA:4,0,0,0\n"
            "BRDA:4,0,1,2\n"
            "BRDA:6,0,0,1\n"
            "BRDA:6,0,1,0\n"
            "BRDA:8,0,0,-\n"
            "BRDA:8,0,1,-\n"
            "BRF:8\n"
            "BRH:4\n"
            "DA:2,1\n"
            "DA:3,2\n"
            "DA:4,2\n"
            "DA:5,1\n"
            "DA:6,1\n"
            "DA:7,0\n"
            "DA:8,0\n"
            "LF:7\n"
            "LH:5\n"
            "end_of_record\n");
}

TEST(CoverageWriter, TheInterruptRoutineCountsItsInterruptsAndAProgramWithoutLabelsHasOneRoutine) {
  testing::RecordedRun run;
  testing::interruptedRun(run);
  EXPECT_EQ(coverageTracefile("/p/x.nvx", run.map, run.words, run.recorder),
            "TN:\n"
            "SF:/p/x.nvx\n"
            "FN:1,(program)\n"
            "FN:3,interrupt\n"
            "FNDA:1,(program)\n"
            "FNDA:1,interrupt\n"
            "FNF:2\n"
            "FNH:2\n"
            "DA:1,1\n"
            "DA:3,1\n"
            "LF:2\n"
            "LH:2\n"
            "end_of_record\n");
}

TEST(CoverageWriter, ARunOfNoStepEntersNoRoutine) {
  testing::RecordedRun run;
  testing::fill(run, {{{0x00, 1, "start", true}, "0000"}});
  EXPECT_EQ(coverageTracefile("/p/x.nvx", run.map, run.words, run.recorder),
            "TN:\nSF:/p/x.nvx\nFN:1,start\nFNDA:0,start\nFNF:1\nFNH:0\nDA:1,0\nLF:1\nLH:0\nend_of_record\n");
}

}  // namespace
}  // namespace nuvrasim
