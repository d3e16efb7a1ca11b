#include "simulator/run/step_recorder.h"

#include <gtest/gtest.h>

namespace nuvrasim {

void PrintTo(const CallCost& cost, std::ostream* out) {
  *out << "{" << cost.calls << " calls, " << cost.steps << " steps, " << cost.cycles << " cycles}";
}

namespace {

constexpr StackMove kNone = StackMove::None;
constexpr StackMove kPush = StackMove::Push;
constexpr StackMove kPop = StackMove::Pop;

TEST(StepRecorder, FlagsAndStackMovesAsTheMachineHoldsThem) {
  EXPECT_EQ(flagIndex('0', '0'), 0);
  EXPECT_EQ(flagIndex('0', '1'), 1);
  EXPECT_EQ(flagIndex('1', '0'), 2);
  EXPECT_EQ(flagIndex('1', '1'), 3);
  EXPECT_EQ(stackMoveOf(3, 3), kNone);
  EXPECT_EQ(stackMoveOf(0, 1), kPush);
  EXPECT_EQ(stackMoveOf(15, 0), kPush);  // the push that fills the stack wraps its pointer
  EXPECT_EQ(stackMoveOf(1, 0), kPop);
  EXPECT_EQ(stackMoveOf(0, 15), kPop);
}

TEST(StepRecorder, CountsEachAddressByFlagsAndAnInterruptsExtraCycleAtFF) {
  StepRecorder recorder;
  recorder.step(0x00, 0, kNone);
  recorder.step(0x00, 2, kNone);
  recorder.step(0x01, 3, kNone);
  recorder.interruptTaken(0x01);
  recorder.step(0xFF, 0, kNone);
  recorder.finish();

  EXPECT_EQ(recorder.runs(0x00), 2u);
  EXPECT_EQ(recorder.runs(0x00, 2), 1u);
  EXPECT_EQ(recorder.runs(0x00, 1), 0u);
  EXPECT_EQ(recorder.runs(0x01, 3), 1u);
  EXPECT_EQ(recorder.steps(), 4u);
  EXPECT_EQ(recorder.interruptsEntered(), 1u);
  EXPECT_EQ(recorder.cycles(), 9u);
  EXPECT_EQ(recorder.cyclesAt(0x00), 4u);
  EXPECT_EQ(recorder.cyclesAt(0xFF), 3u);
  EXPECT_EQ(recorder.interruptsFrom(0x01), (CallCost{1, 1, 3}));
}

TEST(StepRecorder, ACallCostsEverythingFromItsCallToTheReturnThatPopsIt) {
  StepRecorder recorder;
  recorder.step(0x00, 0, kPush);  // CALL 10
  recorder.step(0x10, 0, kNone);
  recorder.step(0x11, 0, kPush);  // CALL 20
  recorder.step(0x20, 0, kNone);
  recorder.step(0x21, 0, kPop);  // RETURN
  recorder.step(0x12, 0, kPop);  // RETURN
  recorder.step(0x01, 0, kPop);  // a RETURN of no call
  recorder.finish();

  EXPECT_EQ(recorder.callsFrom(0x00), (CallCost{1, 5, 10}));
  EXPECT_EQ(recorder.callsFrom(0x11), (CallCost{1, 2, 4}));
  EXPECT_EQ(recorder.callsFrom(0x01), (CallCost{}));
  EXPECT_EQ(recorder.steps(), 7u);
}

TEST(StepRecorder, AnInterruptIsACallFromTheStepBeforeItThatRETURNIEnds) {
  StepRecorder recorder;
  recorder.step(0x00, 0, kPush);  // CALL 10
  recorder.step(0x10, 0, kNone);
  recorder.interruptTaken(0x10);
  recorder.step(0xFF, 0, kNone);  // JUMP 30
  recorder.step(0x30, 0, kPop);   // RETURNI
  recorder.step(0x11, 0, kPop);   // RETURN
  recorder.finish();

  EXPECT_EQ(recorder.interruptsFrom(0x10), (CallCost{1, 2, 5}));
  EXPECT_EQ(recorder.callsFrom(0x00), (CallCost{1, 4, 9}));
}

TEST(StepRecorder, AnInterruptWhoseRoutineNeverBeganCountsNothing) {
  StepRecorder recorder;
  recorder.step(0x05, 0, kNone);
  recorder.interruptTaken(0x05);
  recorder.finish();

  EXPECT_EQ(recorder.interruptsEntered(), 0u);
  EXPECT_EQ(recorder.cycles(), 2u);
  EXPECT_EQ(recorder.interruptsFrom(0x05), (CallCost{}));
}

TEST(StepRecorder, CallsStillOpenEndWhereTheRunEnds) {
  StepRecorder recorder;
  recorder.step(0x00, 0, kPush);
  recorder.step(0x10, 0, kNone);
  recorder.step(0x11, 0, kNone);
  recorder.finish();

  EXPECT_EQ(recorder.callsFrom(0x00), (CallCost{1, 2, 4}));
}

TEST(StepRecorder, TheSeventeenthOpenCallEndsTheOldestWhoseReturnAddressItOverwrote) {
  StepRecorder recorder;
  for (int address = 0; address <= 16; ++address) recorder.step(address, 0, kPush);
  EXPECT_EQ(recorder.callsFrom(0), (CallCost{1, 16, 32}));
  EXPECT_EQ(recorder.callsFrom(1), (CallCost{}));

  recorder.finish();
  EXPECT_EQ(recorder.callsFrom(0), (CallCost{1, 16, 32}));
  EXPECT_EQ(recorder.callsFrom(1), (CallCost{1, 15, 30}));
  EXPECT_EQ(recorder.callsFrom(16), (CallCost{1, 0, 0}));
}

}  // namespace
}  // namespace nuvrasim
