#include "processor/program_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "expected_dialogue.h"
#include "tests/support/debugger/scripted_platform.h"

namespace nuvra {
namespace {

using nuvra_test::dbg::coeFile;

ProgramMemory load(nuvradbg::ScriptedPlatform& platform, const std::string& name = "p.coe") {
  auto file = platform.openProgram(name);
  return loadProgram(*file);
}

std::string repeatedLines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

TEST(ProgramLoader, TakesEachWordFromItsColumnsInAddressOrder) {
  std::array<std::string, 256> words = nuvra_test::dbg::allWords("0000");
  words[0x01] = "4001";
  words[0x1F] = "C3A0";
  words[0x40] = "81FF";
  words[0xFF] = "8080";
  nuvradbg::ScriptedPlatform platform;
  platform.addFile("p.coe", coeFile(words));
  const ProgramMemory memory = load(platform);
  for (int a = 0; a < 256; ++a) EXPECT_EQ(memory[a].text(), words[a]) << a;
}

TEST(ProgramLoader, HeaderLinesAreNeverExaminedOnlyCounted) {
  const std::string data = repeatedLines(16,
                                         "8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, "
                                         "8000, 8000, 8000, 8000, ");
  nuvradbg::ScriptedPlatform platform;
  platform.addFile(
      "p.coe", "\n\nMemory_Initialization_Vector=\n0A05, 0A05, garbage\n" + std::string(5000, 'x') + "\n\t;;\n" + data);
  const ProgramMemory memory = load(platform);
  for (const InstructionWord& word : memory) EXPECT_EQ(word.text(), "8000");
}

TEST(ProgramLoader, ReadsExactlyTwentyTwoLinesAndNothingAfterThem) {
  nuvradbg::ScriptedPlatform platform;
  platform.addFile("exact.coe", coeFile(nuvra_test::dbg::allWords("8000")));
  platform.addFile("longer.coe", coeFile(nuvra_test::dbg::allWords("8000")) + "one more\r\nand another\r\n");
  load(platform, "exact.coe");
  load(platform, "longer.coe");
  EXPECT_EQ(platform.linesRead("exact.coe"), 22);
  EXPECT_EQ(platform.linesRead("longer.coe"), 22);
}

TEST(ProgramLoader, FileEndingBeforeItsTwentySecondLineFailsWithCode62) {
  for (const int lineCount : {0, 6, 10, 21}) {
    nuvradbg::ScriptedPlatform platform;
    platform.addFile("p.coe", repeatedLines(lineCount, "8000, 8000"));
    try {
      load(platform);
      ADD_FAILURE() << lineCount << " lines loaded";
    } catch (const FatalError& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::Unexpected) << lineCount;
      EXPECT_EQ(failure.code(), 62) << lineCount;
    }
  }
}

TEST(ProgramLoader, LastLineWithoutLineEndStillCounts) {
  std::string file = coeFile(nuvra_test::dbg::allWords("8000"));
  file.erase(file.size() - 2);  // the CR LF after the closing ";"
  nuvradbg::ScriptedPlatform platform;
  platform.addFile("p.coe", file);
  EXPECT_EQ(load(platform)[255].text(), "8000");
}

TEST(ProgramLoader, ShortDataLinesGiveShortOrEmptyWords) {
  // Line 7 holds exactly 60 characters: ten words and their separators.
  const std::string sixty = "0001, 0002, 0003, 0004, 0005, 0006, 0007, 0008, 0009, 000A, ";
  ASSERT_EQ(sixty.size(), 60u);
  // Line 8 ends three characters into its eleventh word; line 9 is empty.
  const std::string partial = "1111, 1111, 1111, 1111, 1111, 1111, 1111, 1111, 1111, 1111, ABC";
  const std::string full =
      "8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, "
      "8000, 8000, ";
  nuvradbg::ScriptedPlatform platform;
  platform.addFile("p.coe", repeatedLines(6, "h") + sixty + "\n" + partial + "\n\n" + repeatedLines(13, full));
  const ProgramMemory memory = load(platform);
  EXPECT_EQ(memory[0].text(), "0001");
  EXPECT_EQ(memory[9].text(), "000A");
  for (int w = 10; w < 16; ++w) EXPECT_EQ(memory[w].text(), "") << w;
  EXPECT_EQ(memory[16 + 9].text(), "1111");
  EXPECT_EQ(memory[16 + 10].text(), "ABC");
  EXPECT_EQ(memory[16 + 11].text(), "");
  for (int w = 0; w < 16; ++w) EXPECT_EQ(memory[32 + w].text(), "") << w;
  EXPECT_EQ(memory[48].text(), "8000");
}

TEST(ProgramLoader, WordsAreStoredAsTheyStandWithoutChecking) {
  // Lower case, foreign characters and a separator out of place all pass through unchanged.
  const std::string odd = "0a05, zz!9,,,,, 81 F, 8080; ";
  nuvradbg::ScriptedPlatform platform;
  platform.addFile("p.coe", repeatedLines(6, "") + odd + "\n" + repeatedLines(15, ""));
  const ProgramMemory memory = load(platform);
  EXPECT_EQ(memory[0].text(), "0a05");
  EXPECT_EQ(memory[1].text(), "zz!9");
  EXPECT_EQ(memory[2].text(), ",,, ");
  EXPECT_EQ(memory[3].text(), " F, ");
  EXPECT_EQ(memory[4].text(), "80; ");
  EXPECT_EQ(memory[5].text(), "");
}

}  // namespace
}  // namespace nuvra
