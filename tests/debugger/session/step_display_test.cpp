// The step display: its headline with the word and the instruction text of the text word, the
// registers in two rows, the flags, and a source row under the headline with --symbols; in
// Continuous mode a dot every 1000th step instead.

#include "debugger/session/step_display.h"

#include <gtest/gtest.h>

#include <string>

#include "expected_dialogue.h"

namespace nuvradbg {
namespace {

using nuvra_test::dbg::Shown;
using nuvra_test::dbg::stepDisplay;

nuvra::MachineState afterAdd() {
  nuvra::MachineState state;
  state.currentAddress = {'1', 'F'};
  state.instruction = state.textWord = nuvra::InstructionWord::from("4A01");
  state.registers[10] = {'0', '6'};
  state.registers[15] = {'F', 'F'};
  state.carry = '1';
  state.interruptEnabled = '1';
  return state;
}

TEST(StepDisplay, ShowsTheStepAsItsLinesSpellItOut) {
  Shown shown;
  shown.address = "1F";
  shown.word = "4A01";
  shown.text = "ADD sA,01";
  shown.registers[10] = "06";
  shown.registers[15] = "FF";
  shown.carry = std::string(1, '1');
  shown.interruptEnabled = std::string(1, '1');
  std::string console;
  appendStepDisplay(afterAdd(), console);
  EXPECT_EQ(console, stepDisplay(shown));
  EXPECT_EQ(stepHeadline(afterAdd()), "ADDRESS = 1F    INSTRUCTION = 4A01    ADD sA,01");
}

TEST(StepDisplay, AnUnclaimedWordShowsTheTextOfTheLastClaimedOne) {
  nuvra::MachineState state = afterAdd();
  state.instruction = nuvra::InstructionWord::from("FFFF");
  EXPECT_EQ(stepHeadline(state), "ADDRESS = 1F    INSTRUCTION = FFFF    ADD sA,01");
}

TEST(StepDisplay, ASourceRowStandsUnderTheHeadline) {
  const std::string row = "loop: ADD sA,01";
  std::string withRow, without;
  appendStepDisplay(afterAdd(), withRow, &row);
  appendStepDisplay(afterAdd(), without);
  const std::string headline = "ADDRESS = 1F    INSTRUCTION = 4A01    ADD sA,01\n";
  std::string expected = without;
  expected.insert(without.find(headline) + headline.size(), "    loop: ADD sA,01\n");
  EXPECT_EQ(withRow, expected);
}

TEST(StepDisplay, EveryThousandthCountedStepWritesADot) {
  nuvra::MachineState state;
  std::string console;
  int dots = 0;
  for (int step = 1; step <= 2500; ++step) dots += countStep(state, console) ? 1 : 0;
  EXPECT_EQ(dots, 2);
  EXPECT_EQ(console, "..");
  EXPECT_EQ(state.dotCount, 500);
}

}  // namespace
}  // namespace nuvradbg
