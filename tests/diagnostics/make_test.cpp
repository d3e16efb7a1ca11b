// The README's rule for make, run by a real make: a source error stops make with the error
// line on its standard error, a good source is assembled once, and a second make finds the
// outputs up to date (the replaced files carry the time of the run).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "built_programs.h"
#include "process_runner.h"
#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

constexpr const char* kMakefile =
    "prog.coe: prog.nvx nuvrasm.dat\n"
    "\tnuvrasm -q prog\n";

class MakeRule : public testing::Test {
 protected:
  void SetUp() override {
    if (kAssembler.empty()) GTEST_SKIP() << "nuvrasm is not built";
    if (std::system("command -v make >/dev/null 2>&1") != 0) GTEST_SKIP() << "make is not installed";
    dir_.write("Makefile", kMakefile);
    std::filesystem::copy_file(std::filesystem::path(NUVRA_SOURCE_DIR) / "data" / "nuvrasm.dat",
                               dir_.path() / "nuvrasm.dat");
  }

  // make with the built nuvrasm first on the path.
  RunResult make() const {
    RunOptions options;
    options.workingDirectory = dir_.path();
    const std::string directory = std::filesystem::path(kAssembler).parent_path().string();
    return runProgram("/bin/sh", {"-c", "PATH=\"$0:$PATH\" exec make", directory}, options);
  }

  ScopedTempDir dir_;
};

TEST_F(MakeRule, ASourceErrorStopsMakeWithTheErrorLine) {
  dir_.write("prog.nvx", "LOAD s0, 05\nJUMP nowhere\n");
  const RunResult run = make();
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_NE(run.err.find("prog.nvx:2: error: "), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "prog.coe"));
}

TEST_F(MakeRule, AGoodSourceIsAssembledOnceThenUpToDate) {
  dir_.write("prog.nvx", "LOAD s0, 05\nloop: JUMP loop\n");
  const RunResult first = make();
  EXPECT_EQ(first.exitStatus, 0) << first.err;
  EXPECT_EQ(first.out, "nuvrasm -q prog\n");  // make's echo of the rule, and nothing from the quiet run
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "prog.coe"));
  const RunResult second = make();
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_EQ(second.out.find("NUVRASM"), std::string::npos) << second.out;
}

}  // namespace
}  // namespace nuvra_test
