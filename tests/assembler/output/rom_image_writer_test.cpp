#include "assembler/output/rom_image_writer.h"

#include <gtest/gtest.h>

#include "tests/assembler/back_end_support.h"
#include "tests/support/assembler/planted_failure_platform.h"

namespace nuvrasm {
namespace {

using nuvrasm_test::demoAssembly;
using nuvrasm_test::fixture;
using nuvrasm_test::makeAssembly;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

std::string zeros(std::size_t count) { return std::string(count, '0'); }

TEST(RomImages, WorkedExampleMatchesTheGoldenFiles) {
  auto assembly = demoAssembly();
  PlantedFailurePlatform platform;
  encodeRows(*assembly);
  writeRomImages(*assembly, programMemory(assembly->lines), platform);
  EXPECT_EQ(platform.files.at("demo.coe"), fixture("demo/demo.coe"));
  EXPECT_EQ(platform.files.at("demo.hex"), fixture("demo/demo.hex"));
  EXPECT_EQ(platform.console, "");
}

TEST(RomImages, CoeHasSixHeaderLinesAndSixteenVectorLinesOf96And95Characters) {
  auto assembly = makeAssembly({{"FF", "", "", "", "", "", ""}}, "tail.nvx");
  assembly->lines.row(1).code = "C3A0";  // an instruction at FF, as the encoding leaves it
  PlantedFailurePlatform platform;
  writeRomImages(*assembly, programMemory(assembly->lines), platform);
  const std::vector<std::string> lines = linesOf(platform.files.at("tail.coe"));
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "Component_Name=tail;");
  EXPECT_EQ(lines[5], "Memory_Initialization_Vector=");
  for (std::size_t k = 6; k < 21; ++k) EXPECT_EQ(lines[k].size(), 96u) << k;
  EXPECT_EQ(lines[21].size(), 95u);
  // No fill after the word at FF: the last line ends with it and ";".
  EXPECT_EQ(lines[21].substr(84), "0000, C3A0;");

  const std::vector<std::string> records = linesOf(platform.files.at("tail.hex"));
  ASSERT_EQ(records.size(), 17u);
  // Record F: sum F0 + 10 + C3 + A0 = 0x263, checksum 9D; the word stands as A0C3.
  EXPECT_EQ(records[15], ":1000F000" + zeros(60) + "A0C3" + "9D");
  EXPECT_EQ(records[16], ":00000001FF");
}

TEST(RomImages, ProgramStartingAtAddress40HasSixtyFourEmptyWordsFirst) {
  auto assembly = makeAssembly({
      {"40", "", "ADDRESS", "40", "", "", ""},
      {"40", "", "LOAD", "s0", "05", "k", ""},
      {"41", "", "", "", "", "", " gap follows"},
      {"43", "", "ADDRESS", "43", "", "", ""},
      {"43", "", "RETURN", "", "", "", ""},
  });
  assembly->lines.row(2).code = "0005";
  assembly->lines.row(5).code = "8080";
  const ProgramMemoryText memory = programMemory(assembly->lines);
  for (std::size_t a = 0; a < 256; ++a) {
    const std::string expected = a == 0x40 ? "0005" : a == 0x43 ? "8080" : "0000";
    EXPECT_EQ(memory[a], expected) << a;
  }
  PlantedFailurePlatform platform;
  writeRomImages(*assembly, programMemory(assembly->lines), platform);
  const std::vector<std::string> lines = linesOf(platform.files.at("demo.coe"));
  EXPECT_EQ(lines[10].substr(0, 24), "0005, 0000, 0000, 8080, ");
}

TEST(RomImages, ProgramWithoutInstructionsGivesZeroRecordsWithFallingChecksums) {
  auto assembly = makeAssembly({});
  assembly->lines.row(1).address = "00";
  PlantedFailurePlatform platform;
  writeRomImages(*assembly, programMemory(assembly->lines), platform);
  const std::vector<std::string> records = linesOf(platform.files.at("demo.hex"));
  const char* checksums[] = {"F0", "E0", "D0", "C0", "B0", "A0", "90", "80",
                             "70", "60", "50", "40", "30", "20", "10", "00"};
  const char* addresses[] = {"0000", "0010", "0020", "0030", "0040", "0050", "0060", "0070",
                             "0080", "0090", "00A0", "00B0", "00C0", "00D0", "00E0", "00F0"};
  ASSERT_EQ(records.size(), 17u);
  for (std::size_t n = 0; n < 16; ++n)
    EXPECT_EQ(records[n], std::string(":10") + addresses[n] + "00" + zeros(64) + checksums[n]) << n;
  const std::vector<std::string> coe = linesOf(platform.files.at("demo.coe"));
  ASSERT_EQ(coe.size(), 22u);
  EXPECT_EQ(coe[6], "0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, 0000, ");
}

TEST(RomImages, CoeIsClosedBeforeTheLastHexRecordIsWritten) {
  auto assembly = demoAssembly();
  PlantedFailurePlatform platform;
  encodeRows(*assembly);
  platform.closeFailures["demo.coe"] = 61;
  EXPECT_EQ(
      nuvrasm_test::fatalErrorOf([&] { writeRomImages(*assembly, programMemory(assembly->lines), platform); }).code(),
      61);
  // Neither file is left: the .coe failed to close, the .hex was never completed.
  EXPECT_FALSE(platform.files.contains("demo.coe"));
  EXPECT_FALSE(platform.files.contains("demo.hex"));
}

TEST(RomImages, CreateAndWriteFailuresAreThrownWithTheirCode) {
  const struct {
    std::map<std::string, int> PlantedFailurePlatform::*plant;
    std::string file;
  } cases[] = {{&PlantedFailurePlatform::createFailures, "demo.coe"},
               {&PlantedFailurePlatform::writeFailures, "demo.coe"},
               {&PlantedFailurePlatform::createFailures, "demo.hex"},
               {&PlantedFailurePlatform::writeFailures, "demo.hex"},
               {&PlantedFailurePlatform::closeFailures, "demo.hex"}};
  for (const auto& c : cases) {
    auto assembly = demoAssembly();
    PlantedFailurePlatform platform;
    (platform.*c.plant)[c.file] = 70;
    const FatalError error =
        nuvrasm_test::fatalErrorOf([&] { writeRomImages(*assembly, programMemory(assembly->lines), platform); });
    EXPECT_EQ(error.kind(), FailureKind::Unexpected) << c.file;
    EXPECT_EQ(error.code(), 70) << c.file;
  }
}

// The words of the worked example's .coe, in address order.
std::vector<std::string> goldenCoeWords() {
  std::vector<std::string> words;
  const std::vector<std::string> lines = linesOf(fixture("demo/demo.coe"));
  for (std::size_t i = 6; i < lines.size(); ++i)
    for (std::size_t at = 0; at < lines[i].size(); at += 6) words.push_back(lines[i].substr(at, 4));
  return words;
}

TEST(RomImages, TheMemoryImageHoldsTheWordsOfTheCoeOneALineWithALineFeed) {
  std::string expected;
  for (const std::string& word : goldenCoeWords()) expected += word + "\n";
  ASSERT_EQ(expected.size(), 256u * 5);
  auto assembly = demoAssembly();
  assembly->memoryImage = true;
  PlantedFailurePlatform platform;
  encodeRows(*assembly);
  writeRomImages(*assembly, programMemory(assembly->lines), platform);
  EXPECT_EQ(platform.files.at("demo.mem"), expected);
  EXPECT_EQ(platform.files.at("demo.hex"), fixture("demo/demo.hex"));
  EXPECT_EQ(platform.console, "");

  assembly->memoryImage = false;
  PlantedFailurePlatform without;
  writeRomImages(*assembly, programMemory(assembly->lines), without);
  EXPECT_FALSE(without.files.contains("demo.mem"));
}

TEST(RomImages, TheMemoryImageFollowsTheClosedHexAndFailsAsTheOthersDo) {
  for (auto plant : {&PlantedFailurePlatform::createFailures, &PlantedFailurePlatform::writeFailures,
                     &PlantedFailurePlatform::closeFailures}) {
    auto assembly = demoAssembly();
    assembly->memoryImage = true;
    PlantedFailurePlatform platform;
    encodeRows(*assembly);
    (platform.*plant)["demo.mem"] = 61;
    EXPECT_EQ(
        nuvrasm_test::fatalErrorOf([&] { writeRomImages(*assembly, programMemory(assembly->lines), platform); }).code(),
        61);
    EXPECT_EQ(platform.files.at("demo.hex"), fixture("demo/demo.hex"));
    EXPECT_FALSE(platform.files.contains("demo.mem"));
  }
}

}  // namespace
}  // namespace nuvrasm
