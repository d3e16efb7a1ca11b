#include "web/programs/page_assembler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace nuvra_web {
namespace {

// A fault of the program itself, no failure of the system: an exception of another kind.
class FaultyPlatform : public RecordingPlatform {
 public:
  std::unique_ptr<nuvrasm::InputFile> openInput(const std::string&) override {
    throw std::logic_error("a planted fault");
  }
};

TEST(PageAssembler, AnUnexpectedExceptionEndsTheRunWithTheBlockOfUnexpected51AndNoFiles) {
  FaultyPlatform platform;
  const PageAssembly run = assembleInPage("prog", "NOP\n", "template", platform);
  EXPECT_EQ(run.exitStatus, 1);
  ASSERT_EQ(run.results.size(), 2u) << "no output file";
  EXPECT_TRUE(
      run.results[0].ends_with("err number =  51 \n"
                               "I did not expect this to happen!\n"
                               "Please could you send your program file and version details to :-\n"
                               "\n"
                               "    Tobrin\n"
                               "    Zentrik Ltd\n"
                               "\n"
                               "    email: nuvra-support@example.org\n"))
      << run.results[0];
  EXPECT_TRUE(run.results[1].starts_with("nuvrasm: ")) << run.results[1];
  EXPECT_EQ(run.results[1].find('\n'), run.results[1].size() - 1) << run.results[1];
}

}  // namespace
}  // namespace nuvra_web
