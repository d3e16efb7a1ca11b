// Output files replaced whole, on the real file system: what a name holds while its file is
// written, once it is closed and after a failure; links, permission bits, devices and FIFOs.

#include "common/files/replacing_output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "common/failure/fatal_error.h"
#include "scoped_temp_dir.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;
using nuvra_test::ScopedTempDir;

using Names = std::vector<std::string>;

// The names in a directory, sorted.
Names entriesOf(const fs::path& directory) {
  Names names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t permissionBitsOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class ReplacingOutput : public testing::Test {
 protected:
  std::string at(const std::string& name) const { return (dir_.path() / name).string(); }
  void writeWhole(const std::string& name, std::string_view text) const {
    auto file = createReplacingOutput(at(name));
    file->write(text);
    file->close();
  }
  ScopedTempDir dir_;
};

TEST_F(ReplacingOutput, TheNameHoldsTheEarlierFileUntilTheNewOneIsClosed) {
  dir_.write("demo.coe", "earlier\r\n");
  auto file = createReplacingOutput(at("demo.coe"));
  file->write("new\r\n");
  file->write(std::string(50000, 'n'));
  EXPECT_EQ(dir_.read("demo.coe"), "earlier\r\n");
  const Names whileWriting = entriesOf(dir_.path());
  ASSERT_EQ(whileWriting.size(), 2u);
  // ".demo.coe." and six characters, beside the name.
  EXPECT_TRUE(whileWriting[0].starts_with(".demo.coe.")) << whileWriting[0];
  EXPECT_EQ(whileWriting[0].size(), 16u) << whileWriting[0];
  file->close();
  EXPECT_EQ(dir_.read("demo.coe"), "new\r\n" + std::string(50000, 'n'));
  EXPECT_EQ(entriesOf(dir_.path()), Names{"demo.coe"});
}

TEST_F(ReplacingOutput, AFileThatIsNotClosedLeavesTheNameAsItWasAndNoTemporaryFile) {
  dir_.write("old.log", "earlier\r\n");
  {
    auto file = createReplacingOutput(at("old.log"));
    file->write("part");
    file->write(std::string(100000, 'x'));
  }
  {
    auto file = createReplacingOutput(at("new.log"));
    file->write("part");
  }
  // The file that a dangling link led to was made for the run, and goes with it.
  fs::create_symlink("made.log", dir_.path() / "link.log");
  {
    auto file = createReplacingOutput(at("link.log"));
    file->write("part");
  }
  EXPECT_EQ(entriesOf(dir_.path()), (Names{"link.log", "old.log"}));
  EXPECT_EQ(dir_.read("old.log"), "earlier\r\n");
}

TEST(TemporaryName, IsAHiddenNameInTheTargetsDirectory) {
  EXPECT_EQ(temporaryNameFor("demo.log", "a8Fq3Z"), ".demo.log.a8Fq3Z");
  EXPECT_EQ(temporaryNameFor("../out/demo.log", "a8Fq3Z"), "../out/.demo.log.a8Fq3Z");
  EXPECT_EQ(temporaryNameFor("/abs/format.nvx", "000000"), "/abs/.format.nvx.000000");
  // A long name is cut, so the temporary name fits wherever the name itself does.
  EXPECT_EQ(temporaryNameFor("d/" + std::string(250, 'n') + ".coe", "s"), "d/." + std::string(100, 'n') + ".s");
}

TEST_F(ReplacingOutput, ALinkStaysAndTheFileItPointsToIsReplaced) {
  const struct {
    const char* what;
    std::string link;
    std::string pointsTo;  // as written in the link
    std::string file;      // the file that ends up holding the text, below the directory
  } cases[] = {
      {"beside", "a.coe", "real_a.coe", "real_a.coe"},
      {"elsewhere", "b.coe", "sub/real_b.coe", "sub/real_b.coe"},
      {"from a directory", "sub/c.coe", "../real_c.coe", "real_c.coe"},
      {"through a second link", "d.coe", "d_link.coe", "sub/real_d.coe"},
      {"to a missing file", "e.coe", "sub/new_e.coe", "sub/new_e.coe"},
  };
  fs::create_directory(dir_.path() / "sub");
  fs::create_symlink("sub/real_d.coe", dir_.path() / "d_link.coe");
  for (const auto& c : cases) {
    if (c.what != std::string("to a missing file")) dir_.write(c.file, "earlier");
    fs::create_symlink(c.pointsTo, dir_.path() / c.link);
  }
  const Names before = entriesOf(dir_.path());
  const Names beforeSub = entriesOf(dir_.path() / "sub");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeWhole(c.link, c.what);
    ASSERT_TRUE(fs::is_symlink(dir_.path() / c.link));
    EXPECT_EQ(fs::read_symlink(dir_.path() / c.link), c.pointsTo);
    EXPECT_EQ(dir_.read(c.file), c.what);
  }
  EXPECT_EQ(entriesOf(dir_.path()), before);
  Names afterSub = beforeSub;
  afterSub.push_back("new_e.coe");
  std::sort(afterSub.begin(), afterSub.end());
  EXPECT_EQ(entriesOf(dir_.path() / "sub"), afterSub);
}

TEST_F(ReplacingOutput, ALinkToAnOpenPipeIsWrittenDirectly) {
  // As /dev/stdout leads to /proc/self/fd/1: behind the link is the pipe itself, no file.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), dir_.path() / "pipe.hex");
  writeWhole("pipe.hex", ":00000001FF\r\n");
  ::close(ends[1]);
  char received[64] = {};
  EXPECT_EQ(::read(ends[0], received, sizeof received), 13);
  ::close(ends[0]);
  EXPECT_EQ(std::string(received), ":00000001FF\r\n");
  EXPECT_EQ(entriesOf(dir_.path()), Names{"pipe.hex"});
}

TEST_F(ReplacingOutput, ALinkToAPathNearTheLongestOneReplacesTheFileThere) {
  // Directories of 200 bytes down to a path of PATH_MAX - 6 bytes: any name beside the
  // file, written as a whole path, would be too long.
  const std::size_t length = PATH_MAX - 6;
  std::string path = dir_.path().string();
  while (path.size() + 1 + 200 + 1 + 20 < length) {
    path.append("/").append(200, 'd');
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path.size();
  }
  const std::size_t fileNameLength = length - path.size() - 1;
  path.append("/").append(fileNameLength - 4, 'f').append(".coe");
  ASSERT_EQ(path.size(), length);
  {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor, "earlier", 7), 7);
    ::close(descriptor);
  }
  ASSERT_EQ(::symlink(path.c_str(), at("long.coe").c_str()), 0);
  writeWhole("long.coe", "new");
  EXPECT_EQ(nuvra_test::readFile(path), "new");
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "long.coe"));
  EXPECT_EQ(entriesOf(fs::path(path).parent_path()), Names{fs::path(path).filename().string()});
}

TEST_F(ReplacingOutput, AReplacedFileKeepsItsPermissionBitsAndANewOneFollowsTheUmask) {
  for (const mode_t bits : {0640, 0755, 0600, 0660}) {
    const std::string name = "bits" + std::to_string(bits) + ".hex";
    dir_.write(name, "earlier");
    ASSERT_EQ(::chmod(at(name).c_str(), bits), 0);
    writeWhole(name, "new");
    EXPECT_EQ(permissionBitsOf(at(name)), bits) << name;
    EXPECT_EQ(dir_.read(name), "new");
  }
  const mode_t saved = ::umask(027);
  writeWhole("fresh.hex", "new");
  ::umask(saved);
  EXPECT_EQ(permissionBitsOf(at("fresh.hex")), 0640u);
}

TEST_F(ReplacingOutput, DevicesAndFifosAreWrittenDirectly) {
  auto null = createReplacingOutput("/dev/null");
  null->write("gone\r\n");
  null->close();
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  ASSERT_EQ(::mkfifo(at("pipe.log").c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    const int descriptor = ::open(at("pipe.log").c_str(), O_RDONLY);
    char buffer[4096];
    for (ssize_t count; (count = ::read(descriptor, buffer, sizeof buffer)) > 0;) received.append(buffer, count);
    ::close(descriptor);
  });
  auto file = createReplacingOutput(at("pipe.log"));
  file->write("line one\r\n");
  file->write(std::string(3000, 'p'));
  file->close();
  reader.join();
  EXPECT_EQ(received, "line one\r\n" + std::string(3000, 'p'));
  EXPECT_TRUE(fs::is_fifo(dir_.path() / "pipe.log"));
  EXPECT_EQ(entriesOf(dir_.path()), Names{"pipe.log"});
}

TEST_F(ReplacingOutput, FailuresNameTheFileAsGivenAndLeaveNothingBehind) {
  fs::create_directory(dir_.path() / "folder.log");
  dir_.write("plain", "a file");
  fs::create_symlink("loop.log", dir_.path() / "loop.log");
  fs::create_symlink("nodir/x.log", dir_.path() / "dangling.log");
  fs::create_symlink("new/", dir_.path() / "slash.log");
  const Names before = entriesOf(dir_.path());
  const struct {
    std::string name;
    int code;
  } cases[] = {
      {"folder.log", 75},                    // a directory where the file should be
      {"nodir/x.log", 76},                   // a missing directory
      {"plain/x.log", 76},                   // a file used as a directory
      {std::string(300, 'n') + ".log", 64},  // a name too long for the file system
      {"loop.log", 75},                      // a link that points to itself
      {"dangling.log", 76},                  // a link into a missing directory
      {"slash.log", 75},                     // a link to "new/": as the kernel says, EISDIR
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 20));
    try {
      createReplacingOutput(at(c.name));
      ADD_FAILURE() << "no FatalError";
    } catch (const FatalError& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::Unexpected);
      EXPECT_EQ(failure.code(), c.code);
      EXPECT_EQ(failure.subject(), at(c.name));
      EXPECT_NE(failure.systemError(), 0);
    }
  }
  EXPECT_EQ(entriesOf(dir_.path()), before);
}

TEST(ReplacingOutputDevice, AFullDeviceFailsAtCloseWithItsName) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto full = createReplacingOutput("/dev/full");
  full->write("line\r\n");
  try {
    full->close();
    ADD_FAILURE() << "no FatalError";
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.code(), 61);
    EXPECT_EQ(failure.subject(), "/dev/full");
    EXPECT_EQ(failure.systemError(), ENOSPC);
  }
}

}  // namespace
}  // namespace nuvra
