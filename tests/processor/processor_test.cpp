// The machine on its own, as a caller without console or keys drives it: execute, the value of
// an INPUT, advance; port operations and warnings come back as values, never as text.

#include "processor/processor.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace nuvra
