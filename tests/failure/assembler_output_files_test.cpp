// The built nuvrasm and its output files on a real file system: a file-size limit, directories
// that refuse new files (as an unprivileged user), links into missing directories, two runs at
// once, a source in another directory. After each run no temporary file may be left.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "expected_text.h"
#include "process_runner.h"
#include "scoped_temp_dir.h"

namespace nuvra_test {
namespace {

#ifdef NUVRASM_BINARY

namespace fs = std::filesystem;

// Runs the built assembler where its outputs cannot be created, outgrow a limit, stand behind
// links or are written by several runs at once, and checks what the names hold afterwards. prepare
// or the test itself fills a directory, and runIn starts the assembler there, directly or through
// bash or setpriv. Two clean runs, made on first use and shared by the tests, supply the expected
// contents: reference() for new files, earlier() for files left as they were. hiddenNamesIn then
// shows whether a temporary file remains.
const std::string kProgram = "start: LOAD s0, 05\r\nJUMP start\r\n";
// Differs from kProgram in label and instructions, so an output left untouched can be told from a
// rewritten one.
const std::string kEarlierProgram = "old: LOAD s1, 07\r\nADD s1, 01\r\nOUTPUT s1, 02\r\nJUMP old\r\n";
const std::vector<std::string> kOutputs = {"format.nvx", "prog.log", "prog.coe", "prog.hex", "prog.edn"};

std::string shippedTemplate() { return readFile(fs::path(NUVRA_SOURCE_DIR) / "data" / "nuvrasm.dat"); }

RunResult runIn(const fs::path& where, const std::vector<std::string>& arguments,
                const std::string& program = NUVRASM_BINARY) {
  RunOptions options;
  options.workingDirectory = where;
  return runProgram(program, arguments, options);
}

// A directory holding the source and the template, and the outputs of a clean run of it.
struct Assembled {
  ScopedTempDir dir;
  // The base name decides the output names: alpha gives alpha.log, alpha.coe and so on. The check
  // is an EXPECT because fatal GoogleTest assertions cannot be used in a constructor.
  explicit Assembled(const std::string& source, const std::string& base = "prog") {
    dir.write(base + ".nvx", source);
    dir.write("nuvrasm.dat", shippedTemplate());
    const RunResult result = runIn(dir.path(), {base});
    EXPECT_EQ(result.exitStatus, 0) << result.out;
  }
};

// The static is made on the first call, inside a running test, so a failed run is reported there
// and later calls reuse the directory without another run.
const Assembled& reference() {
  static const Assembled assembled(kProgram);
  return assembled;
}
const Assembled& earlier() {
  static const Assembled assembled(kEarlierProgram);
  return assembled;
}

// The console up to and including the announcement of a pass and its empty line.
std::string upToPass(const std::string& console, const std::string& passLine) {
  const auto at = console.find(passLine + "\n\n");
  if (at == std::string::npos) return "(no line " + passLine + ")";
  return console.substr(0, at + passLine.size() + 2);
}

void prepare(const ScopedTempDir& dir, bool withEarlierOutputs) {
  dir.write("prog.nvx", kProgram);
  dir.write("nuvrasm.dat", shippedTemplate());
  if (!withEarlierOutputs) return;
  for (const std::string& name : kOutputs) dir.write(name, earlier().dir.read(name));
}

const std::string kPass4 = "PASS 4 - Writing formatted version of program to file 'format.nvx'";
const std::string kPass5 = "PASS 5 - Assemble - Log file 'prog.log'.";
const std::string kPass6 = "         Writing HEX file for simulation utilities 'prog.hex'.";

// bash is named because it counts ulimit -f in units of 1024 bytes, where other shells may count
// 512.
TEST(AssemblerOutputFiles, AFileSizeLimitIsAWriteFailureAndTheNamesKeepTheirEarlierFiles) {
  for (const bool withEarlier : {false, true}) {
    SCOPED_TRACE(withEarlier ? "earlier outputs in place" : "no outputs before");
    ScopedTempDir dir;
    prepare(dir, withEarlier);
    // 1024 bytes: format.nvx and the log fit, the .coe does not.
    const RunResult result = runIn(dir.path(), {"-c", "ulimit -f 1 && exec \"$0\" prog", NUVRASM_BINARY}, "/bin/bash");
    EXPECT_EQ(result.out, upToPass(result.out, kPass6) + asm_text::unexpected(61));
    // Writing past the limit raises SIGXFSZ, which by default kills a process; status 1 requires
    // that the assembler outlives it and reports the failed write.
    EXPECT_EQ(result.exitStatus, 1);
    // Files finished before the failure are new in both rounds; the other three hold what they
    // held before, or stay absent.
    for (const std::string name : {"format.nvx", "prog.log"}) EXPECT_EQ(dir.read(name), reference().dir.read(name));
    for (const std::string name : {"prog.coe", "prog.hex", "prog.edn"}) {
      if (withEarlier) {
        EXPECT_EQ(dir.read(name), earlier().dir.read(name)) << name;
      } else {
        EXPECT_FALSE(dir.exists(name)) << name;
      }
    }
    EXPECT_EQ(hiddenNamesIn(dir.path()), std::vector<std::string>{});
  }
}

TEST(AssemblerOutputFiles, ADirectoryThatRefusesNewFilesFailsAtTheFirstOutputAsAnUnprivilegedUser) {
  // CI runs as root, whom no permission bit stops: the runs are made as nobody.
  const bool asRoot = ::geteuid() == 0;
  // The second case shows that writable files are not overwritten in place when the directory
  // refuses new ones, the third that a read-only file is not replaced although the directory would
  // permit it. The first has no earlier files, so its outputBits go unused.
  const struct {
    const char* what;
    bool withEarlier;
    mode_t directoryBits;
    mode_t outputBits;
  } cases[] = {
      {"read-only directory", false, 0555, 0},
      {"read-only directory, writable earlier files", true, 0555, 0666},
      {"writable directory, read-only earlier files", true, 0777, 0444},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);  // so that nobody may enter it
    const fs::path work = dir.path() / "work";
    fs::create_directory(work);
    dir.write("work/prog.nvx", kProgram);
    dir.write("work/nuvrasm.dat", shippedTemplate());
    if (c.withEarlier) {
      for (const std::string& name : kOutputs) {
        dir.write("work/" + name, earlier().dir.read(name));
        ASSERT_EQ(::chmod((work / name).c_str(), c.outputBits), 0);
      }
    }
    // Comes last, since after it an unprivileged run of this test could no longer create the files
    // above.
    ASSERT_EQ(::chmod(work.c_str(), c.directoryBits), 0);
    // setpriv needs root to switch to 65534, the usual id of nobody, and drops the supplementary
    // groups that could still grant access. It then becomes the assembler, so the status is the
    // assembler's. Without root, the test's own user is already bound by the permission bits.
    const RunResult result =
        asRoot ? runIn(work, {"--reuid=65534", "--regid=65534", "--clear-groups", NUVRASM_BINARY, "prog"},
                       "/usr/bin/setpriv")
               : runIn(work, {"prog"});
    EXPECT_EQ(result.out, upToPass(result.out, kPass4) + asm_text::unexpected(70));
    EXPECT_EQ(result.exitStatus, 1);
    for (const std::string& name : kOutputs) {
      if (c.withEarlier) {
        EXPECT_EQ(readFile(work / name), earlier().dir.read(name)) << name;
      } else {
        EXPECT_FALSE(fs::exists(work / name)) << name;
      }
    }
    EXPECT_EQ(hiddenNamesIn(work), std::vector<std::string>{});
  }
}

TEST(AssemblerOutputFiles, ALinkIntoAMissingDirectoryIsCode76AndTheLinkStays) {
  ScopedTempDir dir;
  prepare(dir, false);
  fs::create_symlink("nodir/prog.log", dir.path() / "prog.log");
  const RunResult result = runIn(dir.path(), {"prog"});
  EXPECT_EQ(result.out, upToPass(result.out, kPass5) + asm_text::unexpected(76));
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(dir.read("format.nvx"), reference().dir.read("format.nvx"));
  // read_symlink gives the link's own text without following it, so this fails if the link was
  // replaced by a regular file.
  EXPECT_EQ(fs::read_symlink(dir.path() / "prog.log"), "nodir/prog.log");
  EXPECT_EQ(hiddenNamesIn(dir.path()), std::vector<std::string>{});
}

TEST(AssemblerOutputFiles, ALinkedOutputIsReplacedBehindItsLinkWithItsPermissionBits) {
  ScopedTempDir dir;
  prepare(dir, false);
  fs::create_directory(dir.path() / "roms");
  dir.write("roms/kept.coe", earlier().dir.read("prog.coe"));
  ASSERT_EQ(::chmod((dir.path() / "roms/kept.coe").c_str(), 0640), 0);
  fs::create_symlink("roms/kept.coe", dir.path() / "prog.coe");
  const RunResult result = runIn(dir.path(), {"prog"});
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_EQ(fs::read_symlink(dir.path() / "prog.coe"), "roms/kept.coe");
  EXPECT_EQ(dir.read("roms/kept.coe"), reference().dir.read("prog.coe"));
  struct stat status {};
  ASSERT_EQ(::stat((dir.path() / "roms/kept.coe").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(hiddenNamesIn(dir.path()), std::vector<std::string>{});
  EXPECT_EQ(hiddenNamesIn(dir.path() / "roms"), std::vector<std::string>{});
}

TEST(AssemblerOutputFiles, ALinkToStandardOutputWritesIntoThePipeBehindIt) {
  ScopedTempDir dir;
  prepare(dir, false);
  // /dev/stdout leads to the pipe that also carries the console; it cannot be replaced like a
  // regular file and has to be written directly.
  fs::create_symlink("/dev/stdout", dir.path() / "prog.hex");
  const RunResult result = runIn(dir.path(), {"prog"});
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  // The records stand between the console lines, and the console is whole around them.
  const std::string records = reference().dir.read("prog.hex");
  const std::size_t at = result.out.find(records);
  ASSERT_NE(at, std::string::npos) << result.out;
  std::string console = result.out;
  console.erase(at, records.size());
  // The comparison run rewrites the reference directory with the same program's outputs, so later
  // tests still find what they expect there.
  EXPECT_EQ(console, runIn(reference().dir.path(), {"prog"}).out);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "prog.hex"));
  EXPECT_EQ(hiddenNamesIn(dir.path()), std::vector<std::string>{});
}

TEST(AssemblerOutputFiles, AReplacedFileKeepsItsGroupForAMemberWhoCannotKeepItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as nobody with a group of its choosing";
  ScopedTempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);  // so that nobody may enter it
  const fs::path work = dir.path() / "work";
  fs::create_directory(work);
  dir.write("work/prog.nvx", kProgram);
  dir.write("work/nuvrasm.dat", shippedTemplate());
  dir.write("work/prog.coe", "old\n");
  ASSERT_EQ(::chown((work / "prog.coe").c_str(), 0, 1234), 0);
  ASSERT_EQ(::chmod((work / "prog.coe").c_str(), 0664), 0);
  ASSERT_EQ(::chmod(work.c_str(), 0777), 0);
  // The primary group is 65534, so a new file starts with that group; 1234 must be given to it
  // explicitly, which membership through --groups permits. The owner changes to 65534, which shows
  // that a new file took the old one's place.
  const RunResult result =
      runIn(work, {"--reuid=65534", "--regid=65534", "--groups=1234", NUVRASM_BINARY, "prog"}, "/usr/bin/setpriv");
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  struct stat status {};
  ASSERT_EQ(::stat((work / "prog.coe").c_str(), &status), 0);
  EXPECT_EQ(readFile(work / "prog.coe"), reference().dir.read("prog.coe"));
  EXPECT_EQ(status.st_gid, 1234u) << "the group, which a member may give";
  EXPECT_EQ(status.st_uid, 65534u) << "the owner, which only root may give";
  EXPECT_EQ(status.st_mode & 07777, 0664u);
}

TEST(AssemblerOutputFiles, TwoRunsAtOnceInOneDirectoryEachLeaveWholeFiles) {
  const Assembled alpha(kEarlierProgram, "alpha");
  ScopedTempDir dir;
  prepare(dir, false);
  dir.write("alpha.nvx", kEarlierProgram);
  // Ten rounds give different interleavings a chance, and from the second on the runs also replace
  // existing files.
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    // Two runs of prog write the same five names; alpha writes format.nvx too.
    RunResult results[3];
    // Each thread writes its own element of results, and the checks start after the joins, so no
    // lock is needed.
    std::thread runs[] = {std::thread([&] { results[0] = runIn(dir.path(), {"prog"}); }),
                          std::thread([&] { results[1] = runIn(dir.path(), {"prog"}); }),
                          std::thread([&] { results[2] = runIn(dir.path(), {"alpha"}); })};
    for (std::thread& run : runs) run.join();
    for (const RunResult& result : results) EXPECT_EQ(result.exitStatus, 0) << result.out;
    for (const std::string& name : kOutputs) {
      if (name == "format.nvx") continue;
      EXPECT_EQ(dir.read(name), reference().dir.read(name)) << name;
      // Drops the four letters of prog: prog.log gives .log and so alpha.log.
      const std::string alphaName = "alpha" + name.substr(4);
      EXPECT_EQ(dir.read(alphaName), alpha.dir.read(alphaName)) << alphaName;
    }
    // Either program may have written this shared name last, so both whole versions are accepted
    // but no mixture.
    const std::string formatted = dir.read("format.nvx");
    EXPECT_TRUE(formatted == reference().dir.read("format.nvx") || formatted == alpha.dir.read("format.nvx"));
    EXPECT_EQ(hiddenNamesIn(dir.path()), std::vector<std::string>{});
  }
}

TEST(AssemblerOutputFiles, ASourceInAnotherDirectoryIsAssembledIntoTheCurrentOne) {
  ScopedTempDir dir;
  fs::create_directories(dir.path() / "src");
  fs::create_directories(dir.path() / "build");
  dir.write("src/echo.nvx", kProgram);
  dir.write("build/nuvrasm.dat", shippedTemplate());
  // Echo finds echo.nvx and gives outputs named echo, so the capital letter does not carry over.
  // The template is read from the working directory, build, not from beside the source.
  const RunResult result = runIn(dir.path() / "build", {"../src/Echo"});
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_NE(result.out.find("PASS 6 - Writing ROM template file 'echo.coe'.\n"), std::string::npos);
  for (const std::string name : {"format.nvx", "echo.log", "echo.coe", "echo.hex", "echo.edn"})
    EXPECT_TRUE(dir.exists("build/" + name)) << name;
  std::vector<std::string> inSource;
  for (const auto& entry : fs::directory_iterator(dir.path() / "src")) inSource.push_back(entry.path().filename());
  EXPECT_EQ(inSource, std::vector<std::string>{"echo.nvx"});
  // The words are those of the same program assembled where it stands.
  const std::string coe = dir.read("build/echo.coe");
  EXPECT_TRUE(coe.starts_with("Component_Name=echo;\r\n"));
  const std::string referenceCoe = reference().dir.read("prog.coe");
  // The first line holds the component name and so differs from the reference; the comparison
  // starts at its CR LF and covers the rest.
  EXPECT_EQ(coe.substr(coe.find("\r\n")), referenceCoe.substr(referenceCoe.find("\r\n")));
  EXPECT_TRUE(dir.read("build/echo.edn").starts_with("(edif echo\r\n"));
}

#endif  // NUVRASM_BINARY

}  // namespace
}  // namespace nuvra_test
