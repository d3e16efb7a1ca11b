#include "assembler/app/failure_reporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "tests/assembler/assembler_test_support.h"

namespace nuvrasm {
namespace {

using nuvrasm_test::lines;

struct BlockCase {
  const char* name;
  FatalError failure;
  std::string block;
};

std::ostream& operator<<(std::ostream& out, const BlockCase& c) { return out << c.name; }

// The block of an unexpected failure, the same but for its error number.
std::string unexpectedBlock(int number) {
  return lines({
      "err number =  " + std::to_string(number) + " ",
      "I did not expect this to happen!",
      "Please could you send your program file and version details to :-",
      "",
      "    Tobrin",
      "    Zentrik Ltd",
      "",
      "    email: nuvra-support@example.org",
  });
}

class FailureBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(FailureBlocks, ArePrintedWordForWord) {
  const BlockCase& c = GetParam();
  Assembly assembly;
  assembly.sourceName = "prog.nvx";
  PlantedFailurePlatform platform;
  reportFailure(c.failure, assembly, platform);
  EXPECT_EQ(platform.console, c.block);
}

INSTANTIATE_TEST_SUITE_P(
    FailureReporter, FailureBlocks,
    testing::Values(BlockCase{"OutOfLimits", FatalError::outOfLimits(),
                              lines({
                                  "",
                                  "EXECUTE FAILURE - NUVRASM Operation out of limits.",
                                  "                  You have encountered an unexpected problem and",
                                  "                  your NVX file would be an interesting test case.",
                                  "",
                                  "                  please send your NVX file to:-",
                                  "",
                                  "                        Tobrin",
                                  "                        Zentrik Ltd",
                                  "",
                                  "                        email: nuvra-support@example.org",
                                  "",
                              })},
                    BlockCase{"OutOfMemory", FatalError::outOfMemory(),
                              lines({
                                  "",
                                  "EXECUTE FAILURE - NUVRASM Out of memory.",
                                  "                  This is unlikely to reflect the memory capacity",
                                  "                  of your machine, but more likely the limits of",
                                  "                  this simple program.",
                                  "                  Please try to reduce the size of your NVX file",
                                  "                  by using shorter comments and labels.",
                                  "                  Your NVX file would be a useful test case,",
                                  "                  so please consider sending it to:- ",
                                  "",
                                  "                        Tobrin",
                                  "                        Zentrik Ltd",
                                  "",
                                  "                        email: nuvra-support@example.org",
                                  "",
                              })},
                    BlockCase{"ProgramFileMissing", FatalError::fileNotFound(),
                              lines({
                                  "",
                                  "ERROR - Could not locate program file called 'prog.nvx'.",
                                  "        Please check that the NVX file is avaialble to NUVRASM.",
                                  "",
                              })},
                    BlockCase{"DataFileMissing", FatalError::fileNotFound().ofInput(nuvra::InputKind::Data),
                              lines({
                                  "",
                                  "FILE ERROR - Could not locate data file called 'nuvrasm.dat'.",
                                  "             Please check that this file is located in the same",
                                  "             directory as NUVRASM.EXE.",
                                  "",
                              })},
                    BlockCase{"ReadPastEnd", FatalError::unexpected(62), unexpectedBlock(62)},
                    BlockCase{"InvalidArgument", FatalError::unexpected(5).ofInput(nuvra::InputKind::Data),
                              unexpectedBlock(5)}),
    [](const testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

// A fault of the program itself, no failure of the system: an exception of another kind.
class FaultyPlatform : public PlantedFailurePlatform {
 public:
  std::unique_ptr<InputFile> openInput(const std::string&) override { throw std::logic_error("a planted fault"); }
};

TEST(FailureReporter, AnExceptionThatIsNoFailureEndsTheRunWithTheBlockOfUnexpected51) {
  FaultyPlatform platform;
  platform.files["prog.nvx"] = "NOP\n";
  auto assembly = std::make_unique<Assembly>();
  EXPECT_EQ(runAssemblerReportingFailures({"prog"}, *assembly, platform), 1);
  EXPECT_TRUE(platform.console.ends_with(unexpectedBlock(51))) << platform.console;
}

}  // namespace
}  // namespace nuvrasm
