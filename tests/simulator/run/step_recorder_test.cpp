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

TEST(StepRecorder, StackMovesFromTheStackPointerBeforeAndAfter) {
  EXPECT_EQ(stackMoveOf(3, 3), kNone);
  EXPECT_EQ(stackMoveOf(0, 1), kPush);
  EXPECT_EQ(stackMoveOf(15, 0), kPush);  // the push that fills the stack wraps its pointer
  EXPECT_EQ(stackMoveOf(1, 0), kPop);
  EXPECT_EQ(stackMoveOf(0, 15), kPop);
}

TEST(StepRecorder, CountsEachAddressWithItsRunsToTheTargetAndAnInterruptsExtraCycleAtFF) {
  StepRecorder recorder;
  recorder.step(0x00, false, kNone);
  recorder.step(0x00, true, kNone);
  recorder.step(0x01, true, kNone);
  recorder.interruptTaken(0x01);
  recorder.step(0xFF, false, kNone);
  recorder.finish();

  EXPECT_EQ(recorder.runs(0x00), 2u);
  EXPECT_EQ(recorder.runsToTarget(0x00), 1u);
  EXPECT_EQ(recorder.runs(0x01), 1u);
  EXPECT_EQ(recorder.runsToTarget(0x01), 1u);
  EXPECT_EQ(recorder.steps(), 4u);
  EXPECT_EQ(recorder.interruptsEntered(), 1u);
  EXPECT_EQ(recorder.cycles(), 9u);
  EXPECT_EQ(recorder.cyclesAt(0x00), 4u);
  EXPECT_EQ(recorder.cyclesAt(0xFF), 3u);
  EXPECT_EQ(recorder.interruptsFrom(0x01), (CallCost{1, 1, 3}));
}

TEST(StepRecorder, ACallCostsEverythingFromItsCallToTheReturnThatPopsIt) {
  StepRecorder recorder;
  recorder.step(0x00, true, kPush);  // CALL 10
  recorder.step(0x10, false, kNone);
  recorder.step(0x11, true, kPush);  // CALL 20
  recorder.step(0x20, false, kNone);
  recorder.step(0x21, true, kPop);  // RETURN
  recorder.step(0x12, true, kPop);  // RETURN
  recorder.step(0x01, true, kPop);  // a RETURN of no call
  recorder.finish();

  EXPECT_EQ(recorder.callsFrom(0x00), (CallCost{1, 5, 10}));
  EXPECT_EQ(recorder.callsFrom(0x11), (CallCost{1, 2, 4}));
  EXPECT_EQ(recorder.callsFrom(0x01), (CallCost{}));
  EXPECT_EQ(recorder.pops(0x21), 1u);
  EXPECT_EQ(recorder.pops(0x01), 1u);  // a pop all the same
  EXPECT_EQ(recorder.steps(), 7u);
}

TEST(StepRecorder, AnInterruptIsACallFromTheStepBeforeItThatRETURNIEnds) {
  StepRecorder recorder;
  recorder.step(0x00, true, kPush);  // CALL 10
  recorder.step(0x10, false, kNone);
  recorder.interruptTaken(0x10);
  recorder.step(0xFF, true, kNone);  // JUMP 30
  recorder.step(0x30, true, kPop);   // RETURNI
  recorder.step(0x11, true, kPop);   // RETURN
  recorder.finish();

  EXPECT_EQ(recorder.interruptsFrom(0x10), (CallCost{1, 2, 5}));
  EXPECT_EQ(recorder.callsFrom(0x00), (CallCost{1, 4, 9}));
}

TEST(StepRecorder, AnInterruptWhoseRoutineNeverBeganCountsNothing) {
  StepRecorder recorder;
  recorder.step(0x05, false, kNone);
  recorder.interruptTaken(0x05);
  recorder.finish();

  EXPECT_EQ(recorder.interruptsEntered(), 0u);
  EXPECT_EQ(recorder.cycles(), 2u);
  EXPECT_EQ(recorder.interruptsFrom(0x05), (CallCost{}));
}

TEST(StepRecorder, CallsStillOpenEndWhereTheRunEnds) {
  StepRecorder recorder;
  recorder.step(0x00, true, kPush);
  recorder.step(0x10, false, kNone);
  recorder.step(0x11, false, kNone);
  recorder.finish();

  EXPECT_EQ(recorder.callsFrom(0x00), (CallCost{1, 2, 4}));
}

TEST(StepRecorder, TheSeventeenthOpenCallEndsTheOldestWhoseReturnAddressItOverwrote) {
  StepRecorder recorder;
  for (int address = 0; address <= 16; ++address) recorder.step(address, true, kPush);
  EXPECT_EQ(recorder.callsFrom(0), (CallCost{1, 16, 32}));
  EXPECT_EQ(recorder.callsFrom(1), (CallCost{}));

  recorder.finish();
  EXPECT_EQ(recorder.callsFrom(0), (CallCost{1, 16, 32}));
  EXPECT_EQ(recorder.callsFrom(1), (CallCost{1, 15, 30}));
  EXPECT_EQ(recorder.callsFrom(16), (CallCost{1, 0, 0}));
}

}  // namespace
}  // namespace nuvrasim
