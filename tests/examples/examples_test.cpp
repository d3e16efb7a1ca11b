// The example programs under examples/ as a user meets them: each is assembled in a fresh
// directory beside the template, and its key script (examples/<name>.keys, bytes piped to the
// debugger) must give exactly the dialogue in examples/<name>.dialogue.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "process_runner.h"
#include "scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nuvra_test::readFile;
using nuvra_test::RunOptions;
using nuvra_test::runProgram;
using nuvra_test::ScopedTempDir;

const fs::path kSourceDir = NUVRA_SOURCE_DIR;
const fs::path kExamples = kSourceDir / "examples";

#ifdef NUVRASM_BINARY
const char* const kAssembler = NUVRASM_BINARY;
#else
const char* const kAssembler = nullptr;
#endif
#ifdef NUVRADBG_BINARY
const char* const kDebugger = NUVRADBG_BINARY;
#else
const char* const kDebugger = nullptr;
#endif

// Assembles examples/<name>.nvx in dir, as "nuvrasm <name>" run there; fails the test when the
// run is not complete.
void assemble(const std::string& name, const ScopedTempDir& dir) {
  const std::string source = readFile(kExamples / (name + ".nvx"));
  ASSERT_FALSE(source.empty()) << "examples/" << name << ".nvx is missing or empty";
  const std::string tmpl = readFile(kSourceDir / "data" / "nuvrasm.dat");
  ASSERT_FALSE(tmpl.empty()) << "data/nuvrasm.dat is missing";
  dir.write(name + ".nvx", source);
  dir.write("nuvrasm.dat", tmpl);

  RunOptions options;
  options.workingDirectory = dir.path();
  const auto run = runProgram(kAssembler, {name}, options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_EQ(run.exitStatus, 0) << run.out;
  const std::string completion = "\nNUVRASM complete.\n\n";
  ASSERT_GE(run.out.size(), completion.size()) << run.out;
  EXPECT_EQ(run.out.substr(run.out.size() - completion.size()), completion);
  for (const char* extension : {".log", ".coe", ".hex", ".edn"}) {
    EXPECT_TRUE(dir.exists(name + extension)) << name << extension;
  }
  EXPECT_TRUE(dir.exists("format.nvx"));
}

class ExampleProgram : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (kAssembler == nullptr) GTEST_SKIP() << "the nuvrasm target is not part of this build";
    if (kDebugger == nullptr) GTEST_SKIP() << "the nuvradbg target is not part of this build";
  }
};

TEST_P(ExampleProgram, AssemblesAndItsKeyScriptGivesTheExpectedDialogue) {
  const std::string name = GetParam();
  ScopedTempDir dir;
  ASSERT_NO_FATAL_FAILURE(assemble(name, dir));

  const std::string keys = readFile(kExamples / (name + ".keys"));
  const std::string expected = readFile(kExamples / (name + ".dialogue"));
  ASSERT_FALSE(keys.empty()) << "examples/" << name << ".keys";
  ASSERT_FALSE(expected.empty()) << "examples/" << name << ".dialogue";

  RunOptions options;
  options.workingDirectory = dir.path();
  options.input = keys;
  const auto run = runProgram(kDebugger, {name}, options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);
}

// Every example with a key script. Among them: demo, the worked example, run continuously to
// its port operation; counter: a port write in single steps, then continuous execution with a
// progress dot; thermostat: port replies, wrong ones included, and both ways of a conditional
// jump; nested: three levels of CALL, the help key, lower-case and ignored keys; interrupt: a
// refused and a taken interrupt, the routine at FF and RETURNI giving back the flags.
std::vector<std::string> examplesWithKeyScripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() == ".keys") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleProgram, testing::ValuesIn(examplesWithKeyScripts()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A program shipped without its key script or dialogue would go untested.
TEST(ExampleFiles, EveryProgramHasAKeyScriptAndADialogue) {
  bool found = false;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() != ".nvx") continue;
    found = true;
    const std::string name = entry.path().stem().string();
    EXPECT_TRUE(fs::exists(kExamples / (name + ".keys"))) << name;
    EXPECT_TRUE(fs::exists(kExamples / (name + ".dialogue"))) << name;
  }
  EXPECT_TRUE(found) << "no program in " << kExamples;
}

}  // namespace
