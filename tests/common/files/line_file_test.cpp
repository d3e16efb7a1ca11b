#include "common/files/line_file.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <filesystem>

#include <string>
#include <vector>

#include "common/failure/fatal_error.h"
#include "common/files/input_buffer.h"
#include "common/files/input_file.h"
#include "scoped_temp_dir.h"

namespace nuvra {
namespace {

using Lines = std::vector<std::string>;

Lines readAll(LineReader& reader) {
  Lines lines;
  while (auto line = reader.readLine()) lines.push_back(*line);
  return lines;
}

class ProgramFile : public ::testing::Test {
 protected:
  nuvra_test::ScopedTempDir dir;
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }

  // The failure that opening the name throws, as (kind, code).
  std::pair<FailureKind, int> openFailure(const std::string& name) const {
    try {
      openLineFile(name);
    } catch (const FatalError& e) {
      return {e.kind(), e.code()};
    }
    return {FailureKind::OutOfLimits, -1};
  }
};

TEST_F(ProgramFile, LinesEndAtALineFeedWithoutTheCarriageReturnBeforeIt) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\r\r\n", {"a\r"}},
      {"a\rb\r\n\r\n", {"a\rb", ""}},
      {"last\r", {"last\r"}},
      {"x\n\n", {"x", ""}},
  };
  for (const auto& c : cases) {
    dir.write("p.coe", c.bytes);
    auto reader = openLineFile(path("p.coe"));
    EXPECT_EQ(readAll(*reader), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST_F(ProgramFile, LinesUpToTheBoundAreTakenLongerOnesAreOutOfMemory) {
  const std::string longest(kLineBound, 'A');
  dir.write("p.coe", longest + "\r\n" + longest);
  auto reader = openLineFile(path("p.coe"));
  EXPECT_EQ(readAll(*reader), (Lines{longest, longest}));

  for (const std::string end : {"\n", "\r\n", ""}) {
    dir.write("p.coe", "header\n" + longest + "A" + end);
    auto tooLong = openLineFile(path("p.coe"));
    EXPECT_EQ(tooLong->readLine(), "header");
    try {
      tooLong->readLine();
      ADD_FAILURE() << "a line over the bound was taken";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), FailureKind::OutOfMemory);
    }
  }
}

TEST_F(ProgramFile, OpenFailuresAndTheirCodes) {
  dir.write("plain", "x");
  std::filesystem::create_directory(dir.path() / "folder.coe");
  struct Case {
    const char* what;
    std::string name;
    FailureKind kind;
    int code;
  };
  const Case cases[] = {
      {"missing file in an existing directory", path("nothere.coe"), FailureKind::FileNotFound, 53},
      {"missing file in the current directory", "nothere-at-all.coe", FailureKind::FileNotFound, 53},
      {"missing directory", path("nodir/p.coe"), FailureKind::Unexpected, 76},
      {"a file used as a directory", path("plain/p.coe"), FailureKind::Unexpected, 76},
      {"a directory as the file", path("folder.coe"), FailureKind::Unexpected, 75},
      {"a name too long", path(std::string(300, 'n') + ".coe"), FailureKind::Unexpected, 64},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(openFailure(c.name), std::make_pair(c.kind, c.code)) << c.what;
  }
}

TEST_F(ProgramFile, AccessDeniedIs70) {
  // Root reads any ordinary file, but not a write-only kernel setting.
  const std::string writeOnly = "/proc/sys/vm/drop_caches";
  if (!std::filesystem::exists(writeOnly)) GTEST_SKIP() << "no write-only file to try";
  EXPECT_EQ(openFailure(writeOnly), std::make_pair(FailureKind::Unexpected, 70));
}

TEST_F(ProgramFile, ExistsForFilesAndDirectoriesOnly) {
  dir.write("p.coe", "");
  EXPECT_TRUE(fileExists(path("p.coe")));
  EXPECT_TRUE(fileExists(dir.path().string()));
  EXPECT_FALSE(fileExists(path("P.coe")));
}

}  // namespace
}  // namespace nuvra
