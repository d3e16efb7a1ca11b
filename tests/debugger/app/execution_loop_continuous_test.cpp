// Continuous runs through claimed instructions: what the state shows when such a run stops,
// with and without a keyboard hint (with one, steps that find no hint do not glance at all).

#include <gtest/gtest.h>

#include "debugger/app/execution_loop.h"
#include "debugger/session/fatal_error.h"
#include "expected_dialogue.h"
#include "session_test_support.h"
#include "tests/support/debugger/scripted_platform.h"

namespace nuvradbg {
namespace {

using namespace nuvra_test::dbg;

// Raises its keyboard hint once the first progress dot has been written.
class HintAfterFirstDot : public ScriptedPlatform {
 public:
  HintAfterFirstDot() { useKeyHint(hint_); }
  void write(std::string_view text) override {
    if (text == ".") hint_ = 1;
    ScriptedPlatform::write(text);
  }

 private:
  KeyHint hint_{0};
};

Shown loadSA05() {
  Shown shown;
  shown.word = "0A05";
  shown.text = "LOAD sA,05";
  shown.registers[10] = "05";
  return shown;
}

TEST(ContinuousRun, StoppedOnAnUnclaimedWordShowsItWithTheLastClaimedText) {
  // 00 LOAD sA,05; 01 ADD sA,01; 02 holds 8000, which no group claims, so it repeats.
  const nuvra::ProgramMemory memory = program({"0A05", "4A01", "8000"});
  ScriptedPlatform platform;
  platform.typeKeys("P");
  platform.addKey({"S", 2});  // continuous steps 01, 02, 02; S is seen at the third
  nuvra::MachineState state;
  runExecutionLoop(memory, state, platform);
  Shown stuck = loadSA05();
  stuck.address = "02";
  stuck.word = "8000";
  stuck.text = "ADD sA,01";
  stuck.registers[10] = "06";
  EXPECT_EQ(platform.console(), stepDisplay(loadSA05()) + kContinuous + stepDisplay(stuck));
}

TEST(ContinuousRun, WithAHintTheStateIsCompleteWhenAWaitingKeyStopsTheRun) {
  // 00 LOAD sA,05; 01 ADD sA,01; 02 JUMP 01. The 1000th continuous step (the JUMP at 02)
  // writes the dot and sees S; the step after it, ADD at 01, is shown.
  const nuvra::ProgramMemory memory = program({"0A05", "4A01", "8101"});
  HintAfterFirstDot platform;
  platform.typeKeys("PS");
  nuvra::MachineState state;
  runExecutionLoop(memory, state, platform);
  Shown add = loadSA05();
  add.address = "01";
  add.word = "4A01";
  add.text = "ADD sA,01";
  add.registers[10] = "FA";  // 05 plus 500 ADDs in the run and 1 shown, modulo 256
  EXPECT_EQ(platform.console(), stepDisplay(loadSA05()) + kContinuous + "." + stepDisplay(add));
  EXPECT_EQ(platform.glances(), 1u);
  EXPECT_EQ(state.currentAddress, (nuvra::ByteText{'0', '2'}));
}

// Words placed at given addresses; every other address holds 0000 (LOAD s0,00).
nuvra::ProgramMemory placed(std::initializer_list<std::pair<int, const char*>> words) {
  nuvra::ProgramMemory memory;
  memory.fill(nuvra::InstructionWord::from("0000"));
  for (const auto& [address, word] : words) memory[address] = nuvra::InstructionWord::from(word);
  return memory;
}

Shown step(const char* address, const char* word, const char* text) {
  Shown shown;
  shown.address = address;
  shown.word = word;
  shown.text = text;
  return shown;
}

// P after the first step; the run ends at a warning, the step after it is shown, and the end
// of input ends the loop.
struct WarningCase {
  const char* name;
  nuvra::ProgramMemory memory;
  Shown first;         // the step shown before P
  std::string afterP;  // the warning and the step shown after it
};

TEST(ContinuousRun, EndsWithTheWarningsOfTheStepThatWrappedAndShowsTheNextStep) {
  Shown loadAt00 = step("00", "0000", "LOAD s0,00");
  Shown jumpFEWithS0At02 = step("00", "81FE", "JUMP FE");
  jumpFEWithS0At02.registers[0] = "02";
  const WarningCase cases[] = {
      // FE LOAD s0,01 and FF ADD s0,01 run continuously; after FF the counter rolls over.
      {"the word at FF", placed({{0x00, "81FE"}, {0xFE, "0001"}, {0xFF, "4001"}}), step("00", "81FE", "JUMP FE"),
       kCounterWarning + stepDisplay(jumpFEWithS0At02)},
      // CALL at FF pushes the address after FF; the RETURN at 10 goes back there.
      {"a return to the address after FF", placed({{0x00, "81FF"}, {0xFF, "8310"}, {0x10, "8080"}}),
       step("00", "81FF", "JUMP FF"), kCounterWarning + stepDisplay(step("00", "81FF", "JUMP FF"))},
      // The first CALL is shown; the fifteenth in the run is the sixteenth push and wraps.
      {"a full stack", placed({{0x00, "8300"}}), step("00", "8300", "CALL 00"),
       kStackFullWarning + stepDisplay(step("00", "8300", "CALL 00"))},
      // RETURN at 01 pops from the empty stack; slot 15 holds 0.
      {"an empty stack", placed({{0x01, "8080"}}), loadAt00, kStackUnderWarning + stepDisplay(loadAt00)},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform platform;
    platform.typeKeys("P");
    nuvra::MachineState state;
    runExecutionLoop(c.memory, state, platform);
    EXPECT_EQ(platform.console(), stepDisplay(c.first) + kContinuous + c.afterP);
  }
}

TEST(ContinuousRun, AWordWithABadRegisterDigitFailsWhenTheRunReachesIt) {
  // 01 is ADD s0,sG: G is no hex digit.
  const nuvra::ProgramMemory memory = placed({{0x01, "C0G4"}});
  ScriptedPlatform platform;
  platform.typeKeys("P");
  nuvra::MachineState state;
  try {
    runExecutionLoop(memory, state, platform);
    FAIL() << "no failure";
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::OutOfLimits);
  }
  EXPECT_EQ(platform.console(), stepDisplay(step("00", "0000", "LOAD s0,00")) + kContinuous);
}

}  // namespace
}  // namespace nuvradbg
