// Continuous runs through claimed instructions: what the state shows when such a run stops,
// with and without a keyboard hint (with one, steps that find no hint do not glance at all).

#include <gtest/gtest.h>

#include <csignal>

#include "execution_loop.h"
#include "expected_dialogue.h"
#include "scripted_platform.h"

namespace nuvradbg {
namespace {

using namespace nuvra_test::dbg;

// Raises its keyboard hint once the first progress dot has been written.
class HintAfterFirstDot : public ScriptedPlatform {
 public:
  HintAfterFirstDot() { keyHint_ = &hint_; }
  void write(std::string_view text) override {
    if (text == ".") hint_ = 1;
    ScriptedPlatform::write(text);
  }

 private:
  volatile std::sig_atomic_t hint_ = 0;
};

ProgramMemory program(std::initializer_list<const char*> words) {
  ProgramMemory memory;
  memory.fill(InstructionWord::from("0000"));
  int address = 0;
  for (const char* word : words) memory[address++] = InstructionWord::from(word);
  return memory;
}

Shown loadSA05() {
  Shown shown;
  shown.word = "0A05";
  shown.text = "LOAD sA,05";
  shown.registers[10] = "05";
  return shown;
}

TEST(ContinuousRun, StoppedOnAnUnclaimedWordShowsItWithTheLastClaimedText) {
  // 00 LOAD sA,05; 01 ADD sA,01; 02 holds 8000, which no group claims, so it repeats.
  const ProgramMemory memory = program({"0A05", "4A01", "8000"});
  ScriptedPlatform platform;
  platform.typeKeys("P");
  platform.addKey({"S", 2});  // continuous steps 01, 02, 02; S is seen at the third
  MachineState state;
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
  const ProgramMemory memory = program({"0A05", "4A01", "8101"});
  HintAfterFirstDot platform;
  platform.typeKeys("PS");
  MachineState state;
  runExecutionLoop(memory, state, platform);
  Shown add = loadSA05();
  add.address = "01";
  add.word = "4A01";
  add.text = "ADD sA,01";
  add.registers[10] = "FA";  // 05 plus 500 ADDs in the run and 1 shown, modulo 256
  EXPECT_EQ(platform.console(), stepDisplay(loadSA05()) + kContinuous + "." + stepDisplay(add));
  EXPECT_EQ(platform.glances(), 1u);
  EXPECT_EQ(state.currentAddress, (ByteText{'0', '2'}));
}

}  // namespace
}  // namespace nuvradbg
