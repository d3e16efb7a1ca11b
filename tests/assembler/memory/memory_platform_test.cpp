#include "tests/support/assembler/planted_failure_platform.h"

#include <gtest/gtest.h>

#include "assembler/platform/fatal_error.h"

namespace nuvrasm {
namespace {

TEST(PlantedFailurePlatform, MissingFileIsFileNotFoundAndPlantedFailuresCarryTheirCode) {
  PlantedFailurePlatform platform;
  try {
    platform.openInput("nothere.nvx");
    FAIL() << "no FatalError";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FailureKind::FileNotFound);
    EXPECT_EQ(e.code(), 53);
  }
  platform.writeFailures["demo.log"] = 61;
  auto log = platform.createOutput("demo.log");
  try {
    log->write("x");
    FAIL() << "no FatalError";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), FailureKind::Unexpected);
    EXPECT_EQ(e.code(), 61);
  }
}

TEST(MemoryPlatform, ReadsBytesAsUnsignedAndReplacesOutputs) {
  MemoryPlatform platform;
  platform.files["a.nvx"] = std::string("\xFF\x00", 2);
  auto in = platform.openInput("a.nvx");
  char bytes[4];
  EXPECT_EQ(in->read(bytes, 1), 1u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 255);
  EXPECT_EQ(in->read(bytes, sizeof bytes), 1u);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(in->read(bytes, sizeof bytes), 0u);
  platform.files["format.nvx"] = "old";
  platform.createOutput("format.nvx")->write("unclosed");
  EXPECT_EQ(platform.files["format.nvx"], "old");
  auto out = platform.createOutput("format.nvx");
  out->write("new");
  EXPECT_EQ(platform.files["format.nvx"], "old");
  out->close();
  EXPECT_EQ(platform.files["format.nvx"], "new");
}

}  // namespace
}  // namespace nuvrasm
