// The machine on its own, as a caller without console or keys drives it: execute, the value of
// an INPUT, advance; port operations and warnings come back as values, never as text.

#include "processor/processor.h"

#include <gtest/gtest.h>

#include <bitset>
#include <string>

namespace nuvra {
namespace {

ProgramMemory placed(std::initializer_list<std::pair<int, const char*>> words) {
  ProgramMemory memory;
  memory.fill(InstructionWord::from("0000"));
  for (const auto& [address, word] : words) memory[address] = InstructionWord::from(word);
  return memory;
}

TEST(Processor, PortOperationsAreHandedToTheCaller) {
  // 00 LOAD s3,12; 01 OUTPUT s3,4F; 02 INPUT s5,(s3); 03 ADD s5,01.
  Processor cpu(placed({{0, "0312"}, {1, "E34F"}, {2, "B530"}, {3, "4501"}}));
  EXPECT_EQ(cpu.execute().kind, PortOperation::Kind::None);
  cpu.advance();
  const PortOperation output = cpu.execute();
  EXPECT_EQ(output.kind, PortOperation::Kind::Output);
  EXPECT_EQ(output.port, (ByteText{'4', 'F'}));
  EXPECT_EQ(output.value, (ByteText{'1', '2'}));
  cpu.advance();
  const PortOperation input = cpu.execute();
  EXPECT_EQ(input.kind, PortOperation::Kind::Input);
  EXPECT_EQ(input.port, (ByteText{'1', '2'})) << "the port is register s3's value";
  EXPECT_EQ(cpu.state().registers[5], (ByteText{'0', '0'})) << "nothing stored before the value comes";
  cpu.completeInput(input, {'7', 'F'});
  cpu.advance();
  cpu.execute();
  cpu.advance();
  EXPECT_EQ(cpu.state().registers[5], (ByteText{'8', '0'}));
  EXPECT_EQ(cpu.state().currentAddress, (ByteText{'0', '4'}));
}

TEST(Processor, TheEndOfAStepReportsItsWarnings) {
  // FF LOAD s0,00 goes on at 00; 00 CALL 00 fills the stack at its sixteenth push; 10 RETURN
  // pops from slot 0 of an empty stack.
  MachineState atFF;
  atFF.currentAddress = {'F', 'F'};
  Processor rollOver(placed({}), atFF);
  rollOver.execute();
  const StepWarnings counter = rollOver.advance();
  EXPECT_TRUE(counter.counterRolledOver);
  EXPECT_FALSE(counter.stackRolledOver || counter.stackRolledUnder);
  EXPECT_EQ(rollOver.state().currentAddress, (ByteText{'0', '0'}));
  EXPECT_EQ(rollOver.state().nextAddress, 256);

  Processor calls(placed({{0, "8300"}}));
  for (int push = 1; push <= 16; ++push) {
    calls.execute();
    EXPECT_EQ(calls.advance().stackRolledOver, push == 16) << push;
  }

  MachineState at10;
  at10.currentAddress = {'1', '0'};
  Processor ret(placed({{0x10, "8080"}}), at10);
  ret.execute();
  const StepWarnings under = ret.advance();
  EXPECT_TRUE(under.stackRolledUnder);
  EXPECT_EQ(ret.state().runMode, RunMode::SingleStep);
}

// The fast path of plain steps. Its steps must leave the machine as the general ones leave it.

std::string text(ByteText t) { return {t.begin(), t.end()}; }

// 00 ADD s0,01; 01 ADD s1,02; 02 JUMP 00: plain steps for ever.
ProgramMemory counting() { return placed({{0, "4001"}, {1, "4102"}, {2, "8100"}}); }

void expectSameMachine(const MachineState& fast, const MachineState& general) {
  EXPECT_EQ(text(fast.currentAddress), text(general.currentAddress));
  EXPECT_EQ(fast.nextAddress, general.nextAddress);
  EXPECT_EQ(fast.instruction.text(), general.instruction.text());
  EXPECT_EQ(fast.textWord.text(), general.textWord.text());
  for (int r = 0; r < 16; ++r) EXPECT_EQ(text(fast.registers[r]), text(general.registers[r])) << r;
  EXPECT_EQ(fast.carry, general.carry);
  EXPECT_EQ(fast.zero, general.zero);
}

// `count` steps on the general path; the last one left before its advance().
void stepGenerally(Processor& cpu, int count) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) cpu.advance();
    cpu.execute();
  }
}

TEST(PlainSteps, TheBudgetsLastStepIsLeftPendingAsAGeneralStepLeavesIt) {
  Processor fast(counting());
  const PlainRun run = fast.runPlainSteps(10);
  EXPECT_EQ(run.steps, 10u);
  EXPECT_EQ(run.stop, PlainRun::Stop::Budget);
  EXPECT_EQ(run.lastAddress, 0);  // step 10 is the ADD at 00
  Processor general(counting());
  stepGenerally(general, 10);
  expectSameMachine(fast.state(), general.state());
  fast.advance();
  general.advance();
  expectSameMachine(fast.state(), general.state());
  EXPECT_EQ(text(fast.state().registers[0]), "04");
}

TEST(PlainSteps, StopBeforeAWordThatTakesTheGeneralStep) {
  // 00 LOAD s0,05; 01 ADD s0,01; 02 OUTPUT s0,10: the port word is not carried out.
  const ProgramMemory program = placed({{0, "0005"}, {1, "4001"}, {2, "E010"}});
  Processor cpu(program);
  const PlainRun run = cpu.runPlainSteps(100);
  EXPECT_EQ(run.steps, 2u);
  EXPECT_EQ(run.stop, PlainRun::Stop::General);
  EXPECT_FALSE(run.stepPending());
  EXPECT_EQ(run.lastAddress, 1);
  EXPECT_EQ(text(cpu.state().currentAddress), "02");
  EXPECT_EQ(cpu.state().instruction.text(), "4001");
  EXPECT_EQ(cpu.execute().kind, PortOperation::Kind::Output);  // the caller's general step goes on
}

TEST(PlainSteps, TheStepThatLeadsToABreakStaysPending) {
  Processor cpu(counting());
  std::bitset<kProgramWords> breaks;
  breaks[2] = true;
  cpu.setBreaks(breaks);
  EXPECT_TRUE(cpu.breakAt(2));
  const PlainRun run = cpu.runPlainSteps(100);
  EXPECT_EQ(run.stop, PlainRun::Stop::Break);
  EXPECT_EQ(run.steps, 2u);
  EXPECT_EQ(text(cpu.state().currentAddress), "01");  // the step at 01 leads to 02
  EXPECT_EQ(cpu.state().nextAddress, 2);
  EXPECT_EQ(text(cpu.state().registers[1]), "02");
  cpu.advance();
  // Standing at the break itself, the word there is the general step's.
  EXPECT_EQ(cpu.runPlainSteps(100).stop, PlainRun::Stop::General);
  EXPECT_EQ(text(cpu.state().currentAddress), "02");

  cpu.setBreaks({});  // replaced: no break left
  EXPECT_EQ(cpu.runPlainSteps(5).stop, PlainRun::Stop::Budget);
}

TEST(PlainSteps, ARaisedHintStopsAfterTheStepCarriedOut) {
  Processor cpu(counting());
  const StopHint raised{1};
  const PlainRun run = cpu.runPlainSteps(100, raised);
  EXPECT_EQ(run.stop, PlainRun::Stop::Hint);
  EXPECT_EQ(run.steps, 1u);
  EXPECT_EQ(text(cpu.state().registers[0]), "01");
  const StopHint down{0};
  cpu.advance();
  EXPECT_EQ(cpu.runPlainSteps(7, down).stop, PlainRun::Stop::Budget);
}

TEST(PlainSteps, AStepWhoseEndWarnsIsTheCallersToEnd) {
  // 00 LOAD s0,01; 01 RETURN from an empty stack: the pointer wraps.
  Processor cpu(placed({{0, "0001"}, {1, "8080"}}));
  const PlainRun run = cpu.runPlainSteps(100);
  EXPECT_EQ(run.stop, PlainRun::Stop::StepEnd);
  EXPECT_EQ(run.steps, 2u);
  EXPECT_TRUE(cpu.advance().stackRolledUnder);
}

TEST(PlainSteps, AnUnclaimedWordRepeatsUpToTheGeneralStep) {
  Processor cpu(placed({{0, "FFFF"}}));
  const PlainRun run = cpu.runPlainSteps(50);
  EXPECT_EQ(run.stop, PlainRun::Stop::General);
  EXPECT_EQ(run.steps, 49u);  // the 50th is the general step's
  EXPECT_EQ(run.lastAddress, -1);
  EXPECT_EQ(text(cpu.state().currentAddress), "00");
  const StopHint raised{1};
  EXPECT_EQ(cpu.runPlainSteps(50, raised).steps, 0u);
}

TEST(PlainSteps, RunOnlyFromAFinishedStep) {
  Processor cpu(counting());
  cpu.execute();  // carried out, not yet advanced
  EXPECT_EQ(cpu.runPlainSteps(10).steps, 0u);
  cpu.advance();
  EXPECT_EQ(cpu.runPlainSteps(0).steps, 0u);
  EXPECT_EQ(cpu.runPlainSteps(0).stop, PlainRun::Stop::General);
}

}  // namespace
}  // namespace nuvra
