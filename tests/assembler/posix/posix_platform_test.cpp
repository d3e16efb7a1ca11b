#include "assembler/posix/posix_platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "assembler/platform/fatal_error.h"
#include "failure_of.h"
#include "scoped_temp_dir.h"

namespace nuvrasm {
namespace {

using nuvra_test::failureOf;
using nuvra_test::ScopedTempDir;

std::pair<FailureKind, int> unexpected(int code) { return {FailureKind::Unexpected, code}; }

TEST(PosixPlatform, ReadsEveryByteInBlocks) {
  ScopedTempDir dir;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
  dir.write("big.nvx", bytes);
  PosixPlatform platform;
  auto file = platform.openInput((dir.path() / "big.nvx").string());
  std::string read;
  char block[4096];
  for (std::size_t count; (count = file->read(block, sizeof block)) > 0;) read.append(block, count);
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(file->read(block, sizeof block), 0u);
}

TEST(PosixPlatform, OutputsAreCreatedAnewAndKeepEveryByte) {
  ScopedTempDir dir;
  dir.write("out.log", "old content that is longer");
  PosixPlatform platform;
  const std::string big(100000, 'x');
  auto file = platform.createOutput((dir.path() / "out.log").string());
  file->write("a\r\n");
  file->write(big);
  file->close();
  EXPECT_EQ(dir.read("out.log"), "a\r\n" + big);
}

// Large blocks are written at once when nothing is buffered, short texts are buffered: the
// file must still hold every text in the order it was given.
TEST(PosixPlatform, BufferedAndDirectlyWrittenTextsKeepTheirOrder) {
  ScopedTempDir dir;
  PosixPlatform platform;
  const std::string pieces[] = {std::string(2000, 'a'),  "b\r\n", std::string(2000, 'c'),
                                std::string(20000, 'd'), "e\r\n", std::string(1024, 'f')};
  auto file = platform.createOutput((dir.path() / "mixed.log").string());
  std::string expected;
  for (const std::string& piece : pieces) {
    file->write(piece);
    expected += piece;
  }
  file->close();
  EXPECT_EQ(dir.read("mixed.log"), expected);
}

TEST(PosixPlatform, AnOutputShorterThanTheFileItReplacesKeepsNoOldByte) {
  ScopedTempDir dir;
  dir.write("closed.log", std::string(70000, 'o'));
  PosixPlatform platform;
  auto closed = platform.createOutput((dir.path() / "closed.log").string());
  closed->write("new\r\n");
  closed->close();
  EXPECT_EQ(dir.read("closed.log"), "new\r\n");
}

TEST(PosixPlatform, AnOutputOfTheSameLengthReplacesEveryOldByte) {
  ScopedTempDir dir;
  dir.write("same.log", "old text\r\n");
  PosixPlatform platform;
  auto file = platform.createOutput((dir.path() / "same.log").string());
  file->write("new text\r\n");
  file->close();
  EXPECT_EQ(dir.read("same.log"), "new text\r\n");
}

TEST(PosixPlatform, CreatingOrWritingOutputsFailsWithTheRightCode) {
  ScopedTempDir dir;
  std::filesystem::create_directory(dir.path() / "folder.log");
  PosixPlatform platform;
  const auto create = [&](const std::string& name) {
    return [&platform, path = (dir.path() / name).string()] { platform.createOutput(path); };
  };
  EXPECT_EQ(failureOf(create("nodir/x.log")), unexpected(76));
  EXPECT_EQ(failureOf(create("folder.log")), unexpected(75));
  EXPECT_EQ(failureOf(create(std::string(300, 'n') + ".log")), unexpected(64));
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // A full disk may show only when the buffered text is written out, at close.
  auto full = platform.createOutput("/dev/full");
  full->write("line\r\n");
  EXPECT_EQ(failureOf([&] { full->close(); }), unexpected(61));
}

}  // namespace
}  // namespace nuvrasm

namespace nuvrasm {
namespace {

TEST(DiagnosticCount, CountsErrorsAndWarningsWithAFullStop) {
  EXPECT_EQ(diagnosticCountLine(1, 0), "1 error.");
  EXPECT_EQ(diagnosticCountLine(2, 0), "2 errors.");
  EXPECT_EQ(diagnosticCountLine(0, 1), "1 warning.");
  EXPECT_EQ(diagnosticCountLine(0, 2), "2 warnings.");
  EXPECT_EQ(diagnosticCountLine(3, 1), "3 errors and 1 warning.");
  EXPECT_EQ(diagnosticCountLine(1, 2), "1 error and 2 warnings.");
  EXPECT_EQ(diagnosticCountLine(0, 0), "");
}

TEST(DiagnosticColour, IsTurnedOffByANonEmptyNoColorOrADumbTerminal) {
  EXPECT_TRUE(colourWanted(nullptr, nullptr));
  EXPECT_TRUE(colourWanted(nullptr, "xterm-256color"));
  EXPECT_TRUE(colourWanted("", "xterm"));
  EXPECT_FALSE(colourWanted("1", "xterm"));
  EXPECT_FALSE(colourWanted("0", nullptr));
  EXPECT_FALSE(colourWanted(nullptr, "dumb"));
  EXPECT_TRUE(colourWanted(nullptr, "dumber"));
}

}  // namespace
}  // namespace nuvrasm
