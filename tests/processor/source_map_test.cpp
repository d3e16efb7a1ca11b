#include "processor/source_map.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace nuvra {
namespace {

// A program of the given words from address 00 on, 0000 everywhere else.
ProgramMemory wordsFrom(std::initializer_list<const char*> words) {
  ProgramMemory memory;
  memory.fill(InstructionWord::from("0000"));
  int address = 0;
  for (const char* word : words) memory[address++] = InstructionWord::from(word);
  return memory;
}

// start:  LOAD s0,03     00  line 3
//         CALL twice     01  line 4  (8305)
// done:   JUMP done      02  line 5
//         ...            03, 04: no rows
// ; comment                  line 7
// twice:                 05  line 8  (label alone)
// again:  SL0 s0         05  line 9
//         CALL NZ,inner  06  line 10 (9708)
//         RETURN         07  line 11
// inner:  RETURN         08  line 12
// near:   JUMP 20        09  line 13 (no CALL names it)
//         CALL 30        0A  line 14 (8330, an address without a label)
class Nested : public ::testing::Test {
 protected:
  const std::vector<SourceRow> rows{{0x00, 3, "start", true}, {0x01, 4, "", true},       {0x02, 5, "done", true},
                                    {0x05, 7, "", false},     {0x05, 8, "twice", false}, {0x05, 9, "again", true},
                                    {0x06, 10, "", true},     {0x07, 11, "", true},      {0x08, 12, "inner", true},
                                    {0x09, 13, "near", true}, {0x0A, 14, "", true}};
  const ProgramMemory words =
      wordsFrom({"0003", "8305", "8102", "0000", "0000", "A000", "9708", "8080", "8080", "8120", "8330"});
  const SourceMap map{rows, words};
};

TEST_F(Nested, GivesEachAddressTheLineOfItsInstruction) {
  EXPECT_EQ(map.line(0x00), 3u);
  EXPECT_EQ(map.line(0x05), 9u);  // not the comment's or the lone label's line
  EXPECT_EQ(map.line(0x0A), 14u);
  EXPECT_EQ(map.line(0x03), std::nullopt);  // a gap
  EXPECT_EQ(map.line(0x0B), std::nullopt);
  EXPECT_EQ(map.line(-1), std::nullopt);
  EXPECT_EQ(map.line(256), std::nullopt);
}

TEST_F(Nested, FindsTheInstructionOfALine) {
  EXPECT_EQ(map.address(9), 0x05);
  EXPECT_EQ(map.address(12), 0x08);
  EXPECT_EQ(map.address(8), std::nullopt);  // a label alone
  EXPECT_EQ(map.address(7), std::nullopt);  // a comment
  EXPECT_EQ(map.address(0), std::nullopt);
  EXPECT_EQ(map.address(99), std::nullopt);
}

TEST_F(Nested, GivesAnAddressTheFirstLabelOfItsRows) {
  EXPECT_EQ(map.label(0x05), "twice");  // the lone label before the instruction's own
  EXPECT_EQ(map.label(0x02), "done");
  EXPECT_EQ(map.label(0x01), "");
  EXPECT_EQ(map.label(300), "");
}

TEST_F(Nested, RoutinesRunFromACalledLabelToTheNext) {
  struct Case {
    int address;
    const char* routine;
  };
  for (const Case& c : std::initializer_list<Case>{{0x00, "start"},
                                                   {0x02, "start"},  // done: no CALL names it
                                                   {0x04, "start"},
                                                   {0x05, "twice"},  // called by CALL at 01
                                                   {0x07, "twice"},
                                                   {0x08, "inner"},  // called conditionally
                                                   {0x09, "inner"},  // near: jumped to, not called
                                                   {0x30, "inner"},  // called, but has no label
                                                   {0xFE, "inner"},
                                                   {0xFF, "interrupt"}})
    EXPECT_EQ(map.routine(c.address), c.routine) << c.address;
  EXPECT_TRUE(map.routineBegins(0x05));
  EXPECT_TRUE(map.routineBegins(0x08));
  EXPECT_TRUE(map.routineBegins(0xFF));
  EXPECT_FALSE(map.routineBegins(0x00));
  EXPECT_FALSE(map.routineBegins(0x30));
}

TEST(SourceMap, BeforeAnyCalledLabelTheCodeIsTheFirstLabels) {
  // 00 LOAD (no label), 01 main: CALL sub, 02 sub: RETURN
  const std::vector<SourceRow> rows{{0x00, 1, "", true}, {0x01, 2, "main", true}, {0x02, 3, "sub", true}};
  const SourceMap map(rows, wordsFrom({"0003", "8302", "8080"}));
  EXPECT_EQ(map.routine(0x00), "main");
  EXPECT_EQ(map.routine(0x01), "main");
  EXPECT_EQ(map.routine(0x02), "sub");
}

TEST(SourceMap, AProgramWithoutLabelsHasOnlyTheInterruptRoutine) {
  const std::vector<SourceRow> rows{{0x00, 1, "", true}, {0xFF, 2, "", true}};
  const SourceMap map(rows, wordsFrom({"8300"}));  // CALL 00, which has no label
  EXPECT_EQ(map.routine(0x00), "");
  EXPECT_EQ(map.routine(0xFE), "");
  EXPECT_EQ(map.routine(0xFF), "interrupt");
}

TEST(SourceMap, FFIsTheInterruptsEvenWithALabelThatACallTargets) {
  const std::vector<SourceRow> rows{{0x00, 1, "go", true}, {0xFF, 2, "isr", true}};
  const SourceMap map(rows, wordsFrom({"83FF"}));
  EXPECT_EQ(map.label(0xFF), "isr");
  EXPECT_EQ(map.routine(0xFF), "interrupt");
}

TEST(SourceMap, RowsBeyondFFAreLeftOut) {
  const std::vector<SourceRow> rows{{0x00, 1, "a", true}, {256, 2, "b", true}};
  const SourceMap map(rows, wordsFrom({"0000"}));
  EXPECT_EQ(map.address(2), std::nullopt);
  EXPECT_EQ(map.label(0x00), "a");
}

TEST(SourceMap, ACopyStandsOnItsOwn) {
  std::optional<SourceMap> original;
  original.emplace(std::vector<SourceRow>{{0x00, 1, "top", true}, {0x01, 2, "sub", true}}, wordsFrom({"8301"}));
  const SourceMap copy = *original;
  original.reset();
  EXPECT_EQ(copy.routine(0x00), "top");
  EXPECT_EQ(copy.routine(0x01), "sub");
}

TEST(SourceMap, AnEmptyMapKnowsNoAddress) {
  const SourceMap map;
  EXPECT_EQ(map.line(0), std::nullopt);
  EXPECT_EQ(map.label(0), "");
  EXPECT_EQ(map.routine(0x10), "");
  EXPECT_EQ(map.address(1), std::nullopt);
}

}  // namespace
}  // namespace nuvra
