#include "assembler/passes/address_assigner.h"

#include <gtest/gtest.h>

#include "tests/assembler/assembler_test_support.h"

namespace nuvrasm {
namespace {

using nuvrasm_test::lines;
using nuvrasm_test::repeated;
using nuvrasm_test::runPass;

using ListingCase = nuvrasm_test::SourceCase;

class Pass2Listing : public testing::TestWithParam<ListingCase> {};

TEST_P(Pass2Listing, ShowsEveryRowWithItsAddress) {
  const auto run = runPass(2, GetParam().source);
  EXPECT_FALSE(run.sourceError);
  EXPECT_EQ(run.console, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    AddressAssigner, Pass2Listing,
    testing::Values(ListingCase{"ExampleRows", "start: LOAD s0, 05 ; init\nJUMP start\n; hello\nloop:\nRETURN\n",
                                lines({"00  start: LOAD s0, 05 ; init", "01  JUMP start", "02    ; hello",
                                       "02  loop:  ", "02  RETURN "})},
                    ListingCase{"NoRows", "\n\n", lines({"00    ;"})},
                    ListingCase{"BlankRow", " \t\nRETURN\n", lines({"00    ;", "00  RETURN "})},
                    ListingCase{"LabelTrimmed", "  start : JUMP start\n", lines({"00  start: JUMP start"})},
                    ListingCase{"BlankLabelDropped", " \t : RETURN\n", lines({"00  RETURN "})},
                    ListingCase{"LabelMayStartWithDigit", "9lives: RETURN\n", lines({"00  9lives: RETURN "})},
                    ListingCase{"AddressMovesCounter", "ADDRESS 10\nLOAD s0, 05\nLOAD s0, 06\n",
                                lines({"10  ADDRESS 10", "10  LOAD s0, 05", "11  LOAD s0, 06"})},
                    ListingCase{"SameAddressTwice", "ADDRESS 10\nADDRESS 10\nRETURN\n",
                                lines({"10  ADDRESS 10", "10  ADDRESS 10", "10  RETURN "})},
                    ListingCase{"DirectivesTakeNoAddress", "CONSTANT max, 7F\nPRELOAD s1, 02\nRETURN\nRETURN\n",
                                lines({"00  CONSTANT max, 7F", "00  PRELOAD s1, 02", "00  RETURN ", "01  RETURN "})},
                    ListingCase{"OperandsAsWritten", "JUMP NZ, loop\nloop: load S1, 0a ;x\nSR0 s1\n",
                                lines({"00  JUMP NZ, loop", "01  loop: LOAD s1, 0a ;x", "02  SR0 s1"})},
                    ListingCase{
                        "LastAddressFF", "ADDRESS FE\nRETURN\nRETURN\n; beyond\nbeyond:\n",
                        lines({"FE  ADDRESS FE", "FE  RETURN ", "FF  RETURN ", "      ; beyond", "    beyond:  "})}),
    [](const testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

std::string addressed(const std::string& line, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    const char digits[] = "0123456789ABCDEF";
    text.push_back(digits[i / 16]);
    text.push_back(digits[i % 16]);
    text.append("  ").append(line).push_back('\n');
  }
  return text;
}

TEST(AddressAssigner, TwoHundredFiftySixInstructionsFillTheMemory) {
  const auto run = runPass(2, repeated("LOAD s0, 01", 256) + "; after\n");
  EXPECT_FALSE(run.sourceError);
  EXPECT_EQ(run.console, addressed("LOAD s0, 01", 256) + lines({"      ; after"}));
  EXPECT_EQ(run.assembly->lines.row(256).address, "FF");
  EXPECT_EQ(run.assembly->lines.row(257).address, "  ");
}

const std::string kA2 =
    lines({"", "ERROR - Address exceeds FF hex.",
           "        Make a shorter program or use ADDRESS directives to reorganise.", "Please correct and try again."});

TEST(AddressAssigner, AnyKeywordBeyondFFIsA2) {
  for (const char* line : {"LOAD s0, 01", "CONSTANT x, 01", "far: RETURN", "ADDRESS FF"}) {
    const auto run = runPass(2, repeated("RETURN", 256) + line + "\nRETURN\n");
    EXPECT_TRUE(run.sourceError);
    const std::string listing = std::string("    ") + (std::string(line) == "far: RETURN" ? "far: RETURN " : line);
    std::string expected = addressed("RETURN ", 256);
    if (std::string(line) == "ADDRESS FF") {
      expected +=
          lines({"", "ERROR - Use of ADDRESS FF directive has caused a", "        backwards skip in the memory map.",
                 "        Specified address must be higher in memory than FF", "Please correct and try again."});
    }
    EXPECT_EQ(run.console, expected + kA2 + lines({"", listing})) << line;
  }
}

using ErrorCase = nuvrasm_test::SourceCase;

class Pass2Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(Pass2Errors, PrintTheirBlocksThenTheRowAndStop) {
  const auto run = runPass(2, GetParam().source);
  EXPECT_TRUE(run.sourceError);
  EXPECT_EQ(run.console, GetParam().expected);
}

const char* const kL1Tail[] = {"        contains illegal characters. Valid caharcters are ",
                               "        'a' to 'z', 'A' to 'Z', '0' to '9', and underscore.",
                               "        Labels are case sensitive and must not contain spaces.",
                               "Please correct and try again."};

std::string l1(const std::string& label) {
  return lines({"", "ERROR - Label: " + label, kL1Tail[0], kL1Tail[1], kL1Tail[2], kL1Tail[3]});
}

std::string a1(const std::string& target, const std::string& current) {
  return lines({"", "ERROR - Use of ADDRESS " + target + " directive has caused a",
                "        backwards skip in the memory map.",
                "        Specified address must be higher in memory than " + current, "Please correct and try again."});
}

INSTANTIATE_TEST_SUITE_P(
    AddressAssigner, Pass2Errors,
    testing::Values(
        ErrorCase{"LabelWithBlank", "RETURN\n my label : LOAD s0, 01\nRETURN\n",
                  lines({"00  RETURN "}) + l1("my label") + lines({"", "01  my label: LOAD s0, 01"})},
        ErrorCase{"LabelWithHyphen", "a-b:\n", l1("a-b") + lines({"", "00  a-b:  "})},
        ErrorCase{"BackwardsSkip", "ADDRESS 10\nLOAD s0, 05\nADDRESS 10\nRETURN\n",
                  lines({"10  ADDRESS 10", "10  LOAD s0, 05"}) + a1("10", "10") + lines({"", "11  ADDRESS 10"})},
        ErrorCase{"BackwardsSkipNamesTheLastListedAddress", "ADDRESS 10\nLOAD s0, 05\n; note\nADDRESS 0a\n",
                  lines({"10  ADDRESS 10", "10  LOAD s0, 05", "11    ; note"}) + a1("0A", "11") +
                      lines({"", "11  ADDRESS 0A"})},
        ErrorCase{"BadLabelAndBackwardsSkip", "RETURN\nx y: ADDRESS 00\n",
                  lines({"00  RETURN "}) + l1("x y") + a1("00", "00") + lines({"", "01  x y: ADDRESS 00"})}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(AddressAssigner, OneRowCanPrintL1A1AndA2) {
  const auto run = runPass(2, repeated("RETURN", 256) + "bad label: ADDRESS 10\n");
  EXPECT_TRUE(run.sourceError);
  EXPECT_EQ(run.console, addressed("RETURN ", 256) + l1("bad label") + a1("10", "FF") + kA2 +
                             lines({"", "    bad label: ADDRESS 10"}));
}

}  // namespace
}  // namespace nuvrasm
