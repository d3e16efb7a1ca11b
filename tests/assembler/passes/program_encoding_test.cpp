// The encoding step after pass 3: every row's word and the program memory, made once. It has no
// failure of its own on a record that passes 1 to 3 found clean, at every limit they allow.

#include "assembler/passes/program_encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/assembler/assembler_test_support.h"

namespace nuvrasm {
namespace {

using nuvrasm_test::repeated;
using nuvrasm_test::runPass;

std::string exampleText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProgramEncoding, CannotFailOnARecordThatPassThreeFoundClean) {
  std::vector<std::string> sources = {
      repeated("RETURN", 256),                                      // every address used
      "ADDRESS FF\nRETURN\n",                                       // the last address alone
      repeated("; a comment", 343) + repeated("LOAD s0, 01", 256),  // 599 rows, the most, 256 of them words
      "start: JUMP start\nADDRESS 80\nCALL start\nADDRESS FF\nJUMP start\n",
  };
  for (const auto& entry : std::filesystem::directory_iterator(std::string(NUVRA_SOURCE_DIR) + "/examples"))
    if (entry.path().extension() == ".nvx") sources.push_back(exampleText(entry.path()));
  for (const std::string& source : sources) {
    nuvrasm_test::PassRun run = runPass(3, source);
    ASSERT_FALSE(run.sourceError) << source.substr(0, 60);
    EXPECT_NO_THROW({
      encodeRows(*run.assembly);
      programMemory(run.assembly->lines);
    }) << source.substr(0, 60);
  }
}

TEST(ProgramEncoding, LaysTheWordsOutByTheirAddressesWithEmptyWordsBetween) {
  nuvrasm_test::PassRun run = runPass(3, "LOAD s0, 05\nADDRESS 10\nnext: JUMP next\nADDRESS FF\nRETURN\n");
  ASSERT_FALSE(run.sourceError);
  encodeRows(*run.assembly);
  const ProgramMemoryText memory = programMemory(run.assembly->lines);
  EXPECT_EQ(memory[0x00], "0005");
  EXPECT_EQ(memory[0x01], "0000");
  EXPECT_EQ(memory[0x10], "8110");
  EXPECT_EQ(memory[0xFE], "0000");
  EXPECT_EQ(memory[0xFF], "8080");
  EXPECT_EQ(run.assembly->lines.row(2).code, "");  // ADDRESS gives no word
}

}  // namespace
}  // namespace nuvrasm
