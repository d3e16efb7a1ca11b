// Failures while the output files are written, through the whole program in memory: each ends the
// run with its block after the pass line, keeps the files of the earlier passes as written and
// leaves neither the failing file nor any file of a later pass.

#include <gtest/gtest.h>

#include "assembler/app/driver.h"
#include "assembler/app/failure_reporter.h"
#include "common/failure/exit_status.h"
#include "tests/assembler/back_end_support.h"
#include "tests/support/assembler/planted_failure_platform.h"

namespace nuvrasm {
namespace {

using nuvrasm_test::consoleThrough;
using nuvrasm_test::fixture;
using nuvrasm_test::unexpectedBlock;

using Planted = PlantedFailurePlatform;
using Plant = std::map<std::string, int> Planted::*;

struct FailureCase {
  Plant plant;
  std::string file;
  int code;
  std::string passLine;
  std::vector<std::string> complete;  // earlier outputs, byte for byte as in a clean run
  std::vector<std::string> absent;    // later outputs, never created
};

const std::string kPass4 = "PASS 4 - Writing formatted version of program to file 'format.nvx'";
const std::string kPass5 = "PASS 5 - Assemble - Log file 'demo.log'.";
const std::string kPass6 = "PASS 6 - Writing ROM template file 'demo.coe'.";
const std::string kPass7 = "PASS 7 - Writing EDIF program ROM design file 'demo.edn'.";

const FailureCase kCases[] = {
    {&Planted::createFailures, "format.nvx", 70, kPass4, {}, {"demo.log", "demo.coe", "demo.hex", "demo.edn"}},
    {&Planted::writeFailures, "format.nvx", 61, kPass4, {}, {"demo.log", "demo.coe", "demo.hex", "demo.edn"}},
    {&Planted::closeFailures, "format.nvx", 61, kPass4, {}, {"demo.log", "demo.coe", "demo.hex", "demo.edn"}},
    {&Planted::createFailures, "demo.log", 75, kPass5, {"format.nvx"}, {"demo.coe", "demo.hex", "demo.edn"}},
    {&Planted::writeFailures, "demo.log", 61, kPass5, {"format.nvx"}, {"demo.coe", "demo.hex", "demo.edn"}},
    {&Planted::closeFailures, "demo.log", 61, kPass5, {"format.nvx"}, {"demo.coe", "demo.hex", "demo.edn"}},
    // A read-only directory: the first file of pass 6 cannot be created.
    {&Planted::createFailures, "demo.coe", 70, kPass6, {"format.nvx", "demo.log"}, {"demo.hex", "demo.edn"}},
    {&Planted::writeFailures, "demo.coe", 61, kPass6, {"format.nvx", "demo.log"}, {"demo.hex", "demo.edn"}},
    {&Planted::closeFailures, "demo.coe", 61, kPass6, {"format.nvx", "demo.log"}, {"demo.hex", "demo.edn"}},
    {&Planted::createFailures, "demo.hex", 70, kPass6, {"format.nvx", "demo.log"}, {"demo.hex", "demo.edn"}},
    {&Planted::closeFailures, "demo.hex", 61, kPass6, {"format.nvx", "demo.log", "demo.coe"}, {"demo.edn"}},
    {&Planted::createFailures, "demo.edn", 70, kPass7, {"format.nvx", "demo.log", "demo.coe", "demo.hex"}, {}},
    {&Planted::writeFailures, "demo.edn", 61, kPass7, {"format.nvx", "demo.log", "demo.coe", "demo.hex"}, {}},
    {&Planted::closeFailures, "demo.edn", 75, kPass7, {"format.nvx", "demo.log", "demo.coe", "demo.hex"}, {}},
};

TEST(OutputFailures, EndTheRunAfterThePassLineAndKeepTheEarlierFiles) {
  for (const FailureCase& c : kCases) {
    SCOPED_TRACE(c.file + " code " + std::to_string(c.code));
    auto assembly = std::make_unique<Assembly>();
    PlantedFailurePlatform platform;
    platform.files["demo.nvx"] = fixture("demo/demo.nvx");
    platform.files["nuvrasm.dat"] = nuvra_test::readFile(std::string(NUVRA_SOURCE_DIR) + "/data/nuvrasm.dat");
    (platform.*c.plant)[c.file] = c.code;
    int status = -1;
    try {
      status = runAssembler({"demo"}, *assembly, platform);
    } catch (const FatalError& failure) {
      reportFailure(failure, *assembly, platform);
      status = nuvra::exit_status::kFailure;
    }
    EXPECT_EQ(status, nuvra::exit_status::kFailure);
    EXPECT_EQ(platform.console, consoleThrough(c.passLine) + unexpectedBlock(std::to_string(c.code)));
    for (const std::string& name : c.complete) EXPECT_EQ(platform.files[name], fixture("demo/" + name)) << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(platform.files.contains(name)) << name;
    EXPECT_FALSE(platform.files.contains(c.file)) << "the failing file itself";
  }
}

}  // namespace
}  // namespace nuvrasm
