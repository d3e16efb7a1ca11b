// Opening an input on the real file system: the descriptor reads the file; a missing file, a
// missing directory, a directory and a name too long each fail with their kind and code.
#include "common/files/input_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "common/failure/fatal_error.h"
#include "failure_of.h"
#include "scoped_temp_dir.h"

namespace nuvra {
namespace {

using nuvra_test::failureOf;
using nuvra_test::ScopedTempDir;

const std::pair<FailureKind, int> kMissingFile{FailureKind::FileNotFound, 53};
std::pair<FailureKind, int> unexpected(int code) { return {FailureKind::Unexpected, code}; }

TEST(InputFile, TheDescriptorReadsTheFileAndIsClosedOnExec) {
  ScopedTempDir dir;
  dir.write("plain.nvx", "RETURN\n");
  const int descriptor = openInputFile((dir.path() / "plain.nvx").string());
  char bytes[16];
  EXPECT_EQ(::read(descriptor, bytes, sizeof bytes), 7);
  EXPECT_EQ(std::string(bytes, 7), "RETURN\n");
  EXPECT_NE(::fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
  ::close(descriptor);
}

TEST(InputFile, OpeningFailsWithTheRightKind) {
  ScopedTempDir dir;
  dir.write("plain.nvx", "RETURN\n");
  std::filesystem::create_directory(dir.path() / "folder.nvx");
  const auto open = [&](const std::string& name) {
    return [path = (dir.path() / name).string()] { openInputFile(path); };
  };
  EXPECT_EQ(failureOf(open("missing.nvx")), kMissingFile);
  EXPECT_EQ(failureOf(open("nodir/missing.nvx")), unexpected(76));
  EXPECT_EQ(failureOf(open("plain.nvx/inside.nvx")), unexpected(76));
  EXPECT_EQ(failureOf(open("folder.nvx")), unexpected(75));
  EXPECT_EQ(failureOf(open(std::string(300, 'n') + ".nvx")), unexpected(64));
}

TEST(InputFile, AFailureNamesTheFileAsGiven) {
  ScopedTempDir dir;
  const std::string name = (dir.path() / "missing.coe").string();
  try {
    openInputFile(name);
    FAIL() << "no FatalError";
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.subject(), name);
  }
}

TEST(InputFile, ExistsSeesFilesAndDirectories) {
  ScopedTempDir dir;
  dir.write("plain.nvx", "");
  EXPECT_TRUE(fileExists((dir.path() / "plain.nvx").string()));
  EXPECT_TRUE(fileExists(dir.path().string()));
  EXPECT_FALSE(fileExists((dir.path() / "Plain.nvx").string()));
}

}  // namespace
}  // namespace nuvra
