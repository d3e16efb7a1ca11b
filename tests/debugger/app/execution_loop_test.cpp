#include "debugger/app/execution_loop.h"

#include <gtest/gtest.h>

#include "expected_dialogue.h"
#include "processor/instruction_set.h"
#include "tests/support/debugger/scripted_platform.h"

namespace nuvradbg {
namespace {

using namespace nuvra_test::dbg;

// 8000 passes no dispatch test, so every step leaves the state as it was and the same
// address runs again.
nuvra::ProgramMemory unclaimedProgram() {
  nuvra::ProgramMemory memory;
  memory.fill(nuvra::InstructionWord::from("8000"));
  return memory;
}

class Loop : public ::testing::Test {
 protected:
  std::string run() {
    runExecutionLoop(memory, state, platform);
    return platform.console();
  }
  // Continuous mode: the key comes after `emptyGlances` glances that found nothing.
  void keyAfter(const std::string& key, std::uint64_t emptyGlances) { platform.addKey({key, emptyGlances}); }

  nuvra::ProgramMemory memory = unclaimedProgram();
  nuvra::MachineState state;
  ScriptedPlatform platform;
};

const std::string kStep00 = unclaimedStep("00", "8000");

TEST_F(Loop, FirstStepIsShownBeforeAnyKeyAndTheEndOfInputActsAsX) { EXPECT_EQ(run(), kStep00); }

TEST_F(Loop, UnclaimedWordRunsAgainAtTheSameAddressWithTheOldText) {
  memory[0] = nuvra::InstructionWord::from("C38F");
  platform.typeKeys("SsX");
  EXPECT_EQ(run(), unclaimedStep("00", "C38F") + unclaimedStep("00", "C38F") + unclaimedStep("00", "C38F"));
  EXPECT_EQ(state.currentAddress, (nuvra::ByteText{'0', '0'}));
}

TEST_F(Loop, EmptyAndShortWordsAreShownAsTheyStand) {
  memory[0] = nuvra::InstructionWord::from("");
  EXPECT_EQ(run(), unclaimedStep("00", ""));
}

TEST_F(Loop, SingleStepIgnoresEveryOtherKeySilently) {
  for (const char* key : {"Q", "\n", "\r", "\x1b[A", "\x1bOP", "SX", "\xc3\xa9", "\x04", " "}) platform.addKey({key});
  platform.typeKeys("x");
  EXPECT_EQ(run(), kStep00);
}

TEST_F(Loop, HelpKeyPrintsTheHelpAndStepsOn) {
  platform.typeKeys("HhX");
  EXPECT_EQ(run(), kStep00 + kHelpKey + kStep00 + kHelpKey + kStep00);
}

TEST_F(Loop, XIsTakenInEitherCaseAndEndsAfterItsStep) {
  platform.typeKeys("xS");  // the S after X is never read
  EXPECT_EQ(run(), kStep00);
}

TEST_F(Loop, DotsCountStepsFromTheStepAfterP) {
  // The key S is taken at the glance after the empty ones, so it ends `counted` steps.
  const struct {
    std::uint64_t counted;
    std::string dots;
  } cases[] = {{1, ""}, {999, ""}, {1000, "."}, {1001, "."}, {2500, ".."}, {3000, "..."}};
  for (const auto& c : cases) {
    nuvra::MachineState fresh;
    ScriptedPlatform console;
    console.typeKeys("p");
    console.addKey({"S", c.counted - 1});
    runExecutionLoop(memory, fresh, console);
    EXPECT_EQ(console.console(), kStep00 + kContinuous + c.dots + kStep00) << c.counted;
    EXPECT_EQ(console.glances(), c.counted);
  }
}

TEST_F(Loop, ContinuousModeConsumesOtherKeysAndGoesOn) {
  platform.typeKeys("P");
  for (const char* key : {"Q", "\x1b[B", "\n"}) keyAfter(key, 0);
  keyAfter("s", 995);  // 3 + 995 + 1 = 999 steps: no dot yet
  EXPECT_EQ(run(), kStep00 + kContinuous + kStep00);
  EXPECT_EQ(platform.glances(), 999u);
}

TEST_F(Loop, PInContinuousModePrintsTheBannerAgainAndRestartsTheCount) {
  platform.typeKeys("P");
  keyAfter("P", 600);  // counted 601, then the count restarts
  keyAfter("S", 398);  // 399 more: 1000 in all, but no dot since the restart
  EXPECT_EQ(run(), kStep00 + kContinuous + kContinuous + kStep00);
}

TEST_F(Loop, XInContinuousModeEndsTheLoop) {
  platform.typeKeys("P");
  keyAfter("x", 1499);
  EXPECT_EQ(run(), kStep00 + kContinuous + ".");
}

TEST_F(Loop, EndOfInputInContinuousModeMeansNoKeyIsWaiting) {
  platform.typeKeys("P");
  platform.setGlanceLimit(5000);
  EXPECT_THROW(run(), ScriptExhausted);  // it would run on for ever
  EXPECT_EQ(platform.console(), kStep00 + kContinuous + ".....");
}

TEST_F(Loop, ProgramCounterWarningAfterTheKeyAndAgainWhileNextAddressHolds256) {
  // An instruction at FF that does not transfer control leaves 256 as the next address.
  state.currentAddress = {'F', 'F'};
  state.nextAddress = 256;
  platform.typeKeys("SX");
  EXPECT_EQ(run(), unclaimedStep("FF", "8000") + kCounterWarning + kStep00 + kCounterWarning);
}

TEST_F(Loop, ProgramCounterWarningEndsContinuousModeEvenAfterP) {
  state.currentAddress = {'F', 'F'};
  state.nextAddress = 256;
  platform.typeKeys("P");
  EXPECT_EQ(run(), unclaimedStep("FF", "8000") + kContinuous + kCounterWarning + kStep00 + kCounterWarning);
}

TEST_F(Loop, StackWarningsComeAfterTheKeyFullBeforeUnderOnceAndEndContinuousMode) {
  for (int i = 0; i < 16; ++i) state.callStack.push(i);  // the sixteenth wraps: full
  state.callStack.pop();                                 // from slot 0: rolls under
  state.runMode = nuvra::RunMode::Continuous;
  EXPECT_EQ(run(), kStackFullWarning + kStackUnderWarning + kStep00);
  EXPECT_FALSE(state.callStack.rolledOver() || state.callStack.rolledUnder());
}

TEST_F(Loop, NextAddressOutsideTheProgramIsOutOfLimits) {
  state.nextAddress = 300;
  platform.typeKeys("S");
  try {
    run();
    FAIL() << "no failure";
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::OutOfLimits);
  }
}

// Key I hands over to the forced interrupt; with INTERRUPT_ENABLED 0 that only refuses.
std::string refusedInterrupt() { return lines({"", "", "**** Interrupt not possible ****"}); }

TEST_F(Loop, InterruptKeyInEitherModeReturnsToSingleStep) {
  platform.typeKeys("i");
  platform.typeKeys("P");
  keyAfter("I", 2);
  EXPECT_EQ(run(), kStep00 + refusedInterrupt() + kStep00 + kContinuous + refusedInterrupt() + kStep00);
}

// With a keyboard hint the loop glances only while the hint is up: a platform that raises it
// once the first dot has been written sees its waiting key at the very next step.
class HintedPlatform : public ScriptedPlatform {
 public:
  HintedPlatform() { useKeyHint(hint_); }
  void write(std::string_view text) override {
    if (text == ".") hint_ = 1;
    ScriptedPlatform::write(text);
  }

 private:
  KeyHint hint_{0};
};

TEST(LoopWithKeyHint, GlancesOnlyWhileAKeyMayBeWaiting) {
  HintedPlatform platform;
  platform.typeKeys("PS");
  nuvra::MachineState state;
  runExecutionLoop(unclaimedProgram(), state, platform);
  EXPECT_EQ(platform.console(), kStep00 + kContinuous + "." + kStep00);
  EXPECT_EQ(platform.glances(), 1u);  // the step after the dot: 1001 steps, one glance
}

// With the instruction groups plugged in, the loop shows what the claiming group did.
bool groupsPluggedIn() {
  return nuvra::decode(nuvra::InstructionWord::from("0A05")).operation != nuvra::Operation::Unclaimed;
}

TEST_F(Loop, ClaimedWordIsShownWithItsTextAndResults) {
  if (!groupsPluggedIn()) GTEST_SKIP() << "no instruction group claims words yet";
  memory[0] = nuvra::InstructionWord::from("0A05");
  memory[1] = nuvra::InstructionWord::from("8000");
  platform.typeKeys("S");
  Shown first;
  first.word = "0A05";
  first.text = "LOAD sA,05";
  first.registers[10] = "05";
  Shown second = first;
  second.address = "01";
  second.word = "8000";  // unclaimed: the text of the instruction before it
  EXPECT_EQ(run(), stepDisplay(first) + stepDisplay(second));
}

TEST_F(Loop, UnclaimedWordRepeatsUntilAForcedInterruptMovesExecutionToFF) {
  if (!groupsPluggedIn()) GTEST_SKIP() << "no instruction group claims words yet";
  memory[0x00] = nuvra::InstructionWord::from("8030");  // ENABLE INTERRUPT
  memory[0x01] = nuvra::InstructionWord::from("8120");  // JUMP 20; 20 and FF hold the unclaimed 8000
  platform.typeKeys("SSSIX");
  Shown enable;
  enable.word = "8030";
  enable.text = "ENABLE INTERRUPT";
  enable.interruptEnabled = "1";
  Shown jump = enable;
  jump.address = "01";
  jump.word = "8120";
  jump.text = "JUMP 20";
  Shown stuck = jump;
  stuck.address = "20";
  stuck.word = "8000";
  Shown atFF = stuck;
  atFF.address = "FF";
  atFF.interruptEnabled = "0";
  EXPECT_EQ(run(), stepDisplay(enable) + stepDisplay(jump) + stepDisplay(stuck) + stepDisplay(stuck) +
                       lines({"", "", "**** ACTIVE INTERRUPT  ****"}) + stepDisplay(atFF));
  EXPECT_EQ(state.callStack.slot(0), 0x20);
}

TEST_F(Loop, PortOperationEndsContinuousModeAndItsStepIsShown) {
  if (!groupsPluggedIn()) GTEST_SKIP() << "no instruction group claims words yet";
  memory[0] = nuvra::InstructionWord::from("0312");  // LOAD s3,12
  memory[1] = nuvra::InstructionWord::from("E34F");  // OUTPUT s3,4F
  platform.typeKeys("P");
  Shown load;
  load.word = "0312";
  load.text = "LOAD s3,12";
  load.registers[3] = "12";
  Shown output = load;
  output.address = "01";
  output.word = "E34F";
  output.text = "OUTPUT s3,4F";
  EXPECT_EQ(run(), stepDisplay(load) + kContinuous +
                       lines({"", "", "** PORT OPERATION **     PORT_ID=4F   OUTPUT=12"}) + stepDisplay(output));
}

}  // namespace
}  // namespace nuvradbg
