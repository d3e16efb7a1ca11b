// Output files replaced whole, on the real file system: what a name holds while its file is
// written, once it is closed and after a failure; links, permission bits, devices and FIFOs.

#include "common/files/replacing_output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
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

TEST_F(ReplacingOutput, NamesOfNoFileFailAtCreationAndMakeNothing) {
  fs::create_directory(dir_.path() / "sub");
  const struct {
    std::string name;
    std::string subject;
    int error;
  } cases[] = {
      {"", "''", ENOENT},
      {at("sub/"), at("sub/"), EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subject);
    try {
      createReplacingOutput(c.name);
      ADD_FAILURE() << "no FatalError";
    } catch (const FatalError& failure) {
      EXPECT_EQ(failure.subject(), c.subject);
      EXPECT_EQ(failure.systemError(), c.error);
    }
  }
  EXPECT_EQ(entriesOf(dir_.path()), Names{"sub"});
  EXPECT_EQ(entriesOf(dir_.path() / "sub"), Names{});
}

// Another run's file renamed over `target` as often as `times` says, each time the link's target
// has just been looked up.
ReplacingOutputSeam replacedBetweenLookupAndPlace(const fs::path& target, int times, int& replaced) {
  return {[target, times, &replaced] {
    if (replaced == times) return;
    ++replaced;
    const fs::path other = target.parent_path() / ".other";
    std::ofstream(other) << "another run's";
    fs::rename(other, target);
  }};
}

TEST_F(ReplacingOutput, ALinkWhoseTargetAnotherRunReplacesIsLookedUpAgainEightTimes) {
  const struct {
    const char* what;
    bool dangling;
    int replacements;
    bool written;
  } cases[] = {
      {"once", false, 1, true},
      {"eight times", false, 8, true},
      {"nine times", false, 9, false},
      {"once, through a dangling link", true, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    if (!c.dangling) dir.write("real.coe", "earlier");
    fs::create_symlink("real.coe", dir.path() / "demo.coe");
    int replaced = 0;
    const auto seam = replacedBetweenLookupAndPlace(dir.path() / "real.coe", c.replacements, replaced);
    try {
      auto file = createReplacingOutput((dir.path() / "demo.coe").string(), seam);
      file->write("new");
      file->close();
      EXPECT_TRUE(c.written);
      EXPECT_EQ(dir.read("real.coe"), "new");
    } catch (const FatalError& failure) {
      EXPECT_FALSE(c.written);
      EXPECT_EQ(failure.code(), 75);
      EXPECT_EQ(failure.systemError(), ESTALE);
      EXPECT_EQ(dir.read("real.coe"), "another run's");
    }
    EXPECT_EQ(replaced, c.replacements);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "demo.coe"));
    EXPECT_EQ(entriesOf(dir.path()), (Names{"demo.coe", "real.coe"}));
  }
}

// Where the kernel reports no place for a file: a link as output fails, and the empty file made
// through a dangling link goes again; a name that is no link is written. Run in the current
// directory; the outcome of each, as text, for a child process to send.
std::string outcomesWhereNoPlaceIsReported() {
  std::string outcomes;
  for (const char* name : {"link.log", "dangling.log", "plain.log"}) {
    try {
      auto file = createReplacingOutput(name);
      file->write("new");
      file->close();
      outcomes += std::string(name) + ": written\n";
    } catch (const FatalError& failure) {
      outcomes += std::string(name) + ": " + std::to_string(failure.code()) + " " + failure.subject() + ": " +
                  failure.detail() + (failure.systemError() != 0 ? " (errno)" : "") + "\n";
    }
  }
  struct stat status {};
  if (::lstat("made.log", &status) == 0) outcomes += "made.log left behind\n";
  return outcomes;
}

void makeLinksForNoPlace(int directory) {
  const int file = ::openat(directory, "target.log", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  ::close(file);
  ASSERT_EQ(::symlinkat("target.log", directory, "link.log"), 0);
  ASSERT_EQ(::symlinkat("made.log", directory, "dangling.log"), 0);
}

const std::string kNoPlaceOutcomes =
    "link.log: 75 link.log: cannot find where this link leads\n"
    "dangling.log: 75 dangling.log: cannot find where this link leads\n"
    "plain.log: written\n";

TEST_F(ReplacingOutput, PastTheLongestPathALinkFailsAsHavingNoPlace) {
  // Directories of 200 bytes, each entered from the last, down past PATH_MAX.
  std::vector<int> levels{::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY)};
  const std::string part(200, 'd');
  for (std::size_t length = dir_.path().string().size(); length <= PATH_MAX + 200; length += 201) {
    ASSERT_EQ(::mkdirat(levels.back(), part.c_str(), 0700), 0);
    levels.push_back(::openat(levels.back(), part.c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_GE(levels.back(), 0);
  }
  makeLinksForNoPlace(levels.back());
  const int home = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::fchdir(levels.back()), 0);
  const std::string outcomes = outcomesWhereNoPlaceIsReported();
  ASSERT_EQ(::fchdir(home), 0);
  ::close(home);
  EXPECT_EQ(outcomes, kNoPlaceOutcomes);
  // Removed level by level: no path reaches the deepest ones.
  for (const char* name : {"target.log", "link.log", "dangling.log", "plain.log"}) ::unlinkat(levels.back(), name, 0);
  for (std::size_t level = levels.size() - 1; level > 0; --level) {
    ::close(levels[level]);
    EXPECT_EQ(::unlinkat(levels[level - 1], part.c_str(), AT_REMOVEDIR), 0);
  }
  ::close(levels.front());
}

TEST_F(ReplacingOutput, WithoutProcALinkFailsAsHavingNoPlace) {
  const int directory = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
  makeLinksForNoPlace(directory);
  ::close(directory);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A mount namespace of its own, with an empty file system over /proc.
    ::close(ends[0]);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
      ::_exit(77);
    if (::chdir(dir_.path().c_str()) != 0) ::_exit(1);
    const std::string outcomes = outcomesWhereNoPlaceIsReported();
    ::_exit(::write(ends[1], outcomes.data(), outcomes.size()) == static_cast<ssize_t>(outcomes.size()) ? 0 : 1);
  }
  ::close(ends[1]);
  std::string outcomes;
  char buffer[512];
  for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;) outcomes.append(buffer, count);
  ::close(ends[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here (needs root)";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(outcomes, kNoPlaceOutcomes);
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
