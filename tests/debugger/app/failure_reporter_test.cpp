#include "debugger/app/failure_reporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "expected_dialogue.h"
#include "tests/support/debugger/scripted_platform.h"

namespace nuvradbg {
namespace {

using nuvra_test::dbg::lines;

std::string reported(const FatalError& failure, const std::string& name = "prog.coe") {
  ScriptedPlatform platform;
  reportFailure(failure, name, platform);
  return platform.console();
}

TEST(FailureReporter, EachKindPrintsItsBlock) {
  const std::string b18(18, ' '), b24(24, ' ');
  const struct {
    FatalError failure;
    std::string block;
  } cases[] = {
      {FatalError::outOfLimits(), lines({"", "EXECUTE FAILURE - NUVRADBG Operation out of limits.",
                                         b18 + "You have encountered an unexpected problem and",
                                         b18 + "your COE file would be an interesting test case.", "",
                                         b18 + "please send your COE file, encountered problem,",
                                         "                     and your associated NVX file to:-", "", b24 + "Tobrin",
                                         b24 + "Zentrik Ltd", "", b24 + "email: nuvra-support@example.org", ""})},
      {FatalError::outOfMemory(),
       lines({"", "EXECUTE FAILURE - NUVRADBG Out of memory.", b18 + "This is unlikely to reflect the memory capacity",
              b18 + "of your machine, but more likely the limits of", b18 + "this simple program.", "",
              b18 + "Your COE file would be a useful test case,", b18 + "so please consider sending it to:- ", "",
              b24 + "Tobrin", b24 + "Zentrik Ltd", "", b24 + "email: nuvra-support@example.org", ""})},
      {FatalError::fileNotFound(), lines({"", "ERROR - Could not locate file called 'prog.coe'.",
                                          "        Please check that the COE file is avaialble to NUVRASM.", ""})},
      {FatalError::unexpected(62),
       lines({"err number =  62 ", "I did not expect this to happen!",
              "Please could you send your COE file and version details to :-", "", "    Tobrin", "    Zentrik Ltd", "",
              "    email: nuvra-support@example.org"})},
      {FatalError::unexpected(75),
       lines({"err number =  75 ", "I did not expect this to happen!",
              "Please could you send your COE file and version details to :-", "", "    Tobrin", "    Zentrik Ltd", "",
              "    email: nuvra-support@example.org"})},
  };
  for (const auto& c : cases) EXPECT_EQ(reported(c.failure), c.block) << c.failure.code();
}

TEST(FailureReporter, NotFoundQuotesTheNameAsGiven) {
  EXPECT_EQ(reported(FatalError::fileNotFound(), "my prog..coe"),
            lines({"", "ERROR - Could not locate file called 'my prog..coe'.",
                   "        Please check that the COE file is avaialble to NUVRASM.", ""}));
}

// A fault of the program itself, no failure of the system: an exception of another kind.
class FaultyPlatform : public ScriptedPlatform {
 public:
  std::unique_ptr<nuvra::LineReader> openProgram(const std::string&) override {
    throw std::logic_error("a planted fault");
  }
};

TEST(FailureReporter, AnExceptionThatIsNoFailureEndsTheRunWithTheBlockOfUnexpected75) {
  FaultyPlatform platform;
  platform.addFile("prog.coe", "");
  EXPECT_EQ(runDebuggerReportingFailures({"prog"}, platform), 1);
  EXPECT_TRUE(platform.console().ends_with(
      lines({"err number =  75 ", "I did not expect this to happen!",
             "Please could you send your COE file and version details to :-", "", "    Tobrin", "    Zentrik Ltd", "",
             "    email: nuvra-support@example.org"})))
      << platform.console();
}

}  // namespace
}  // namespace nuvradbg
