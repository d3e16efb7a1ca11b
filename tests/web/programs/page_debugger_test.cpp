#include "web/programs/page_debugger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "expected_dialogue.h"

namespace nuvra_web {
namespace {

using nuvra_test::dbg::allWords;
using nuvra_test::dbg::coeFile;
using nuvra_test::dbg::lines;
using nuvradbg::SessionStatus;

// A fault of the program itself, no failure of the system: an exception of another kind, thrown
// by the page's platform where the test plants it.
class FaultyPlatform : public nuvradbg::MemoryFilesPlatform {
 public:
  bool faultyOpen = false;
  bool faultyWrite = false;  // the next console write only

  void write(std::string_view text) override {
    if (std::exchange(faultyWrite, false)) throw std::logic_error("planted fault");
    MemoryFilesPlatform::write(text);
  }
  std::unique_ptr<nuvra::LineReader> openProgram(const std::string& name) override {
    if (faultyOpen) throw std::logic_error("planted fault");
    return MemoryFilesPlatform::openProgram(name);
  }
};

// The block nuvradbg prints for an exception that is no failure of the system: Unexpected 75.
const std::string kUnexpectedBlock =
    lines({"err number =  75 ", "I did not expect this to happen!",
           "Please could you send your COE file and version details to :-", "", "    Tobrin", "    Zentrik Ltd", "",
           "    email: nuvra-support@example.org"});

bool endsWith(const std::string& text, const std::string& end) { return text.ends_with(end); }

// Whatever the call that met the fault, the run ends as the program's main ends it: the block,
// one failure line on standard error, exit status 1, and no call after it does anything.
void expectEndedByTheFault(PageDebugger& debugger, const std::vector<std::string>& output) {
  ASSERT_EQ(output.size(), 2u);
  EXPECT_TRUE(endsWith(output[0], kUnexpectedBlock)) << output[0];
  EXPECT_TRUE(output[1].starts_with("nuvradbg: ")) << output[1];
  EXPECT_EQ(output[1].find('\n'), output[1].size() - 1) << output[1];
  EXPECT_EQ(debugger.status(), SessionStatus::Ended);
  EXPECT_EQ(debugger.exitStatus(), 1);
  debugger.type("S");
  debugger.proceed(1000);
  EXPECT_EQ(debugger.takeOutput(), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(debugger.status(), SessionStatus::Ended);
}

TEST(PageDebugger, AnUnexpectedExceptionAtStartUpEndsTheRunWithTheInternalErrorBlock) {
  auto platform = std::make_unique<FaultyPlatform>();
  platform->faultyOpen = true;
  PageDebugger debugger("demo", coeFile(allWords("0000")), "", "", std::move(platform));
  expectEndedByTheFault(debugger, debugger.takeOutput());
}

TEST(PageDebugger, AnUnexpectedExceptionInASessionEndsTheRunWithTheInternalErrorBlock) {
  auto owned = std::make_unique<FaultyPlatform>();
  FaultyPlatform& platform = *owned;
  PageDebugger debugger("demo", coeFile(allWords("0000")), "", "", std::move(owned));
  ASSERT_EQ(debugger.status(), SessionStatus::AwaitingKey);
  debugger.takeOutput();
  platform.faultyWrite = true;
  debugger.type("S");
  debugger.proceed(1000);
  expectEndedByTheFault(debugger, debugger.takeOutput());
}

}  // namespace
}  // namespace nuvra_web
