#include "processor/debug_session.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "assembler/in_memory/assemble_source.h"

namespace nuvra {
namespace {

DebugSession sessionOf(std::string_view source) {
  const nuvrasm::AssembledSource assembled = nuvrasm::assembleSource(source);
  EXPECT_TRUE(assembled.clean()) << (assembled.diagnostics.empty() ? "" : assembled.diagnostics[0].text);
  return DebugSession(assembled.words, assembled.sourceMap);
}

ByteText byte(std::string_view text) { return {text[0], text[1]}; }

std::string text(ByteText digits) { return {digits.data(), digits.size()}; }

Stop runToStop(DebugSession& session, Motion motion, bool breakHere = false, int target = 0) {
  session.start(motion, breakHere, target);
  return session.run(100000);
}

// s0 times ten through three levels of calls (addresses on the right).
constexpr std::string_view kNested =
    "start:   LOAD s0, 03\n"    // 00 line 1
    "         CALL times10\n"   // 01
    "         OUTPUT s0, 30\n"  // 02
    "done:    JUMP done\n"      // 03
    "times10: LOAD s1, s0\n"    // 04 line 5
    "         CALL times4\n"    // 05
    "         ADD s0, s1\n"     // 06
    "         CALL double\n"    // 07
    "         RETURN\n"         // 08
    "times4:  CALL double\n"    // 09 line 10
    "         CALL double\n"    // 0A
    "         RETURN\n"         // 0B
    "double:  SL0 s0\n"         // 0C line 13
    "         RETURN\n";        // 0D

struct MotionCase {
  const char* name;
  std::vector<Motion> before;  // single steps and such to get to the place
  std::vector<int> breakpoints;
  Motion motion;
  int address;  // where it stops
  std::uint64_t depth;
  Stop::Reason reason;
};

class Motions : public ::testing::TestWithParam<MotionCase> {};

TEST_P(Motions, StopWhereTheMotionEnds) {
  const MotionCase& c = GetParam();
  DebugSession session = sessionOf(kNested);
  for (const Motion motion : c.before) ASSERT_EQ(runToStop(session, motion).reason, Stop::Reason::Step);
  for (const int address : c.breakpoints) session.setBreakpoint(address, true);
  const Stop stop = runToStop(session, c.motion);
  EXPECT_EQ(stop.reason, c.reason);
  EXPECT_EQ(session.address(), c.address);
  EXPECT_EQ(session.depth(), c.depth);
}

using M = Motion;
using R = Stop::Reason;
INSTANTIATE_TEST_SUITE_P(
    Nested, Motions,
    ::testing::Values(
        MotionCase{"StepIntoCall", {M::Step}, {}, M::Step, 0x04, 1, R::Step},
        MotionCase{"StepOverLoad", {}, {}, M::StepOver, 0x01, 0, R::Step},
        MotionCase{"StepOverWholeCall", {M::Step}, {}, M::StepOver, 0x02, 0, R::Step},
        MotionCase{"StepOverInnerCall", {M::Step, M::Step, M::Step}, {}, M::StepOver, 0x06, 1, R::Step},
        MotionCase{"StepOverStopsAtBreakpointInside", {M::Step}, {0x0C}, M::StepOver, 0x0C, 3, R::Breakpoint},
        MotionCase{"StepOverEndsOnBreakpoint", {M::Step}, {0x02}, M::StepOver, 0x02, 0, R::Breakpoint},
        MotionCase{"StepEndsOnBreakpoint", {}, {0x01}, M::Step, 0x01, 0, R::Breakpoint},
        MotionCase{"StepOutOfDeepest", {M::Step, M::Step, M::Step, M::Step, M::Step}, {}, M::StepOut, 0x0A, 2, R::Step},
        MotionCase{"StepOutOfTimes4", {M::Step, M::Step, M::Step, M::Step}, {}, M::StepOut, 0x06, 1, R::Step},
        MotionCase{"StepOutAtTopContinues", {}, {0x03}, M::StepOut, 0x03, 0, R::Breakpoint},
        MotionCase{"ContinueToBreakpoint", {}, {0x07}, M::Continue, 0x07, 1, R::Breakpoint},
        MotionCase{"ContinueRunsTheFirstStep", {}, {0x00, 0x0D}, M::Continue, 0x0D, 3, R::Breakpoint}),
    [](const auto& info) { return info.param.name; });

TEST(DebugSession, StepOverGivesTheCallersResult) {
  DebugSession session = sessionOf(kNested);
  runToStop(session, Motion::Step);
  runToStop(session, Motion::StepOver);
  EXPECT_EQ(text(session.state().registers[0]), "1E");  // 3 * 10
}

TEST(DebugSession, BreakpointAtTheFirstInstructionStopsBeforeIt) {
  DebugSession session = sessionOf(kNested);
  session.setBreakpoint(0x00, true);
  EXPECT_EQ(runToStop(session, Motion::Continue, true).reason, Stop::Reason::Breakpoint);
  EXPECT_EQ(session.steps(), 0u);
  session.setBreakpoint(0x00, false);
  session.setBreakpoint(0x03, true);
  EXPECT_EQ(runToStop(session, Motion::Continue).reason, Stop::Reason::Breakpoint);
  EXPECT_EQ(session.address(), 0x03);
}

TEST(DebugSession, ConditionalCallNotTakenIsStepOverOfOneStep) {
  DebugSession session = sessionOf(
      "         CALL Z, sub\n"  // ZERO is 0: not taken
      "here:    JUMP here\n"
      "sub:     RETURN\n");
  session.setBreakpoint(0x01, false);
  EXPECT_EQ(runToStop(session, Motion::StepOver).reason, Stop::Reason::Step);
  EXPECT_EQ(session.address(), 0x01);
  EXPECT_EQ(session.steps(), 1u);
}

TEST(DebugSession, RunsToAnAddress) {
  DebugSession session = sessionOf(kNested);
  EXPECT_EQ(runToStop(session, Motion::RunTo, false, 0x08).reason, Stop::Reason::Step);
  EXPECT_EQ(session.address(), 0x08);
  EXPECT_EQ(session.depth(), 1u);
}

TEST(DebugSession, BreakpointSetBetweenSlicesOfARun) {
  DebugSession session = sessionOf("loop: ADD s0, 01\n  JUMP loop\n");
  session.start(Motion::Continue);
  EXPECT_FALSE(session.run(1001).stopped());
  EXPECT_TRUE(session.running());
  session.setBreakpoint(0x01, true);
  EXPECT_EQ(session.run(10).reason, Stop::Reason::Breakpoint);
  EXPECT_EQ(session.address(), 0x01);
}

TEST(DebugSession, PauseEndsAnEndlessRun) {
  DebugSession session = sessionOf("loop: JUMP loop\n");
  session.start(Motion::Continue);
  EXPECT_FALSE(session.run(5000).stopped());
  session.pause();
  EXPECT_EQ(session.run(5000).reason, Stop::Reason::Pause);
  EXPECT_EQ(session.steps(), 5000u);
  EXPECT_FALSE(session.running());
}

TEST(DebugSession, CallStackAsFramesInsideNestedCalls) {
  DebugSession session = sessionOf(kNested);
  for (int i = 0; i < 5; ++i) runToStop(session, Motion::Step);  // 00 01 04 05 09, now at 0C
  const std::vector<CallFrame> frames = session.callFrames();
  ASSERT_EQ(frames.size(), 4u);
  const std::vector<std::pair<int, std::string>> expected{
      {0x0C, "double"}, {0x09, "times4"}, {0x05, "times10"}, {0x01, "start"}};
  const std::vector<std::size_t> lines{13, 10, 6, 2};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].address, expected[i].first) << i;
    EXPECT_EQ(frames[i].name, expected[i].second) << i;
    EXPECT_EQ(frames[i].line, lines[i]) << i;
  }
  EXPECT_EQ(frames[0].kind, CallFrame::Kind::Current);
  EXPECT_EQ(frames[1].kind, CallFrame::Kind::Caller);
}

constexpr std::string_view kInterruptible =
    "start:   ENABLE INTERRUPT\n"  // 00
    "main:    ADD s0, 01\n"        // 01
    "         JUMP main\n"         // 02
    "isr:     RETURNI ENABLE\n"    // 03
    "         ADDRESS FF\n"
    "         JUMP isr\n";  // FF

TEST(DebugSession, ForcedInterruptAfterTheNextStep) {
  DebugSession session = sessionOf(kInterruptible);
  runToStop(session, Motion::Step);
  session.forceInterrupt();
  runToStop(session, Motion::Step);  // ADD at 01, then the interrupt
  EXPECT_EQ(session.address(), 0xFF);
  const std::vector<CallFrame> frames = session.callFrames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].name, "interrupt");  // the routine at FF
  EXPECT_EQ(frames[1].kind, CallFrame::Kind::Interrupted);
  EXPECT_EQ(frames[1].address, 0x02);  // where the main loop goes on
  EXPECT_EQ(frames[1].name, "interrupt");
  EXPECT_EQ(frames[1].line, 3u);
  EXPECT_EQ(runToStop(session, Motion::StepOut).reason, Stop::Reason::Step);  // JUMP isr, RETURNI
  EXPECT_EQ(session.address(), 0x02);
  EXPECT_EQ(session.depth(), 0u);
}

TEST(DebugSession, InterruptsScheduledAfterSteps) {
  DebugSession session = sessionOf(kInterruptible);
  session.scheduleInterrupts({5, 3});  // in step order whatever the order given
  session.setBreakpoint(0xFF, true);
  EXPECT_EQ(runToStop(session, Motion::Continue).reason, Stop::Reason::Breakpoint);
  EXPECT_EQ(session.steps(), 3u);
}

TEST(DebugSession, InterruptNotTakenWhileForbidden) {
  DebugSession session = sessionOf(kInterruptible);
  session.forceInterrupt();
  runToStop(session, Motion::Step);  // ENABLE INTERRUPT runs first, so it is taken
  EXPECT_EQ(session.address(), 0xFF);
  DebugSession forbidden = sessionOf("loop: JUMP loop\n");
  forbidden.forceInterrupt();
  runToStop(forbidden, Motion::Step);
  EXPECT_EQ(forbidden.address(), 0x00);
  EXPECT_EQ(forbidden.depth(), 0u);
}

// 18 nested calls: the ring of sixteen has wrapped twice over its oldest entries.
constexpr std::string_view kDeep =
    "start:   LOAD s0, 12\n"    // 00
    "         CALL down\n"      // 01
    "done:    JUMP done\n"      // 02
    "down:    SUB s0, 01\n"     // 03
    "         CALL NZ, down\n"  // 04
    "         RETURN\n";        // 05

TEST(DebugSession, DepthCountsPushesAcrossTheWrap) {
  DebugSession session = sessionOf(kDeep);
  session.setBreakpoint(0x05, true);
  EXPECT_EQ(runToStop(session, Motion::Continue).reason, Stop::Reason::Breakpoint);
  EXPECT_EQ(session.depth(), 18u);
  EXPECT_EQ(session.state().callStack.stackPointer(), 2);  // the pointer alone cannot tell 18 from 2
  const std::vector<CallFrame> frames = session.callFrames();
  ASSERT_EQ(frames.size(), 1u + 16u + 1u);
  EXPECT_EQ(frames[1].address, 0x04);
  EXPECT_EQ(frames[1].name, "down");
  EXPECT_EQ(frames.back().kind, CallFrame::Kind::Lost);
  EXPECT_EQ(frames.back().name, "(older return addresses lost)");

  session.setBreakpoint(0x05, false);
  EXPECT_EQ(runToStop(session, Motion::StepOut).reason, Stop::Reason::Step);
  EXPECT_EQ(session.depth(), 17u);
  EXPECT_EQ(session.address(), 0x05);
  for (int i = 0; i < 16; ++i) runToStop(session, Motion::Step);
  EXPECT_EQ(session.depth(), 1u);
  EXPECT_EQ(session.callFrames().size(), 2u);  // no entry lost any more
}

TEST(DebugSession, StackWarningsStopOnlyWhenAsked) {
  DebugSession session = sessionOf(kDeep);
  session.setBreakpoint(0x02, true);
  session.start(Motion::Continue);
  session.run(1000);
  const std::vector<std::string> warnings = session.takeWarnings();
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings[0], kStackRolledOverText);

  DebugSession stopping = sessionOf(kDeep);
  stopping.setStopOnWarnings(true);
  const Stop stop = runToStop(stopping, Motion::Continue);
  EXPECT_EQ(stop.reason, Stop::Reason::Warning);
  EXPECT_EQ(stop.text, kStackRolledOverText);
  EXPECT_EQ(stopping.depth(), 16u);
  EXPECT_TRUE(stopping.takeWarnings().empty());
}

TEST(DebugSession, CounterRollOverIsAWarning) {
  DebugSession session = sessionOf("  JUMP last\n  ADDRESS FF\nlast: ADD s0, 01\n");
  session.setStopOnWarnings(true);
  const Stop stop = runToStop(session, Motion::Continue);
  EXPECT_EQ(stop.reason, Stop::Reason::Warning);
  EXPECT_EQ(stop.text, kCounterRolledOverText);
  EXPECT_EQ(session.address(), 0x00);
}

constexpr std::string_view kEcho =
    "loop:    INPUT s0, 01\n"
    "         OUTPUT s0, 02\n"
    "         JUMP loop\n";

TEST(DebugSession, PortValuesAndTheInputThatFindsNone) {
  DebugSession session = sessionOf(kEcho);
  session.addInputs(byte("01"), {byte("2A")});
  Stop stop = runToStop(session, Motion::Continue);
  EXPECT_EQ(stop.reason, Stop::Reason::NoInput);
  EXPECT_EQ(stop.text, "no value left for port 01");
  EXPECT_EQ(session.address(), 0x00);
  EXPECT_EQ(session.steps(), 3u);
  const std::vector<PortEvent> events = session.takePortEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[0].output);
  EXPECT_EQ(text(events[0].port), "01");
  EXPECT_EQ(text(events[0].value), "2A");
  EXPECT_TRUE(events[1].output);
  EXPECT_EQ(text(events[1].port), "02");
  EXPECT_EQ(text(session.lastOutput(byte("02")).value()), "2A");
  EXPECT_FALSE(session.lastOutput(byte("01")).has_value());

  // Given while stopped there, the value is read.
  session.addInputs(byte("01"), {byte("3B"), byte("4C")});
  EXPECT_EQ(session.waitingInputs(byte("01")).size(), 2u);
  EXPECT_EQ(runToStop(session, Motion::Step).reason, Stop::Reason::Step);
  EXPECT_EQ(text(session.state().registers[0]), "3B");
  EXPECT_EQ(session.waitingInputs(byte("01")), std::vector<ByteText>{byte("4C")});
  EXPECT_EQ(session.portsInUse(), (std::vector<int>{0x01, 0x02}));
}

TEST(DebugSession, GoingOnFromAnInputWithoutAValueEndsTheProgram) {
  DebugSession session = sessionOf(kEcho);
  EXPECT_EQ(runToStop(session, Motion::Step).reason, Stop::Reason::NoInput);
  EXPECT_FALSE(session.ended());
  const Stop stop = runToStop(session, Motion::Continue);
  EXPECT_EQ(stop.reason, Stop::Reason::Ended);
  EXPECT_EQ(stop.text, "no value left for port 01");
  EXPECT_TRUE(session.ended());
  EXPECT_EQ(runToStop(session, Motion::Step).reason, Stop::Reason::Ended);
}

TEST(DebugSession, EditsOfRegistersAndFlags) {
  DebugSession session = sessionOf("  ADD s3, 01\n");
  EXPECT_TRUE(session.setRegister(3, "1f"));
  EXPECT_EQ(text(session.state().registers[3]), "1F");
  for (const char* bad : {"1G", "123", "", "F", " 1"}) {
    EXPECT_FALSE(session.setRegister(3, bad)) << bad;
    EXPECT_EQ(text(session.state().registers[3]), "1F") << bad;
  }
  EXPECT_FALSE(session.setRegister(16, "00"));
  EXPECT_TRUE(session.setFlag(DebugSession::Flag::Carry, "1"));
  EXPECT_TRUE(session.setFlag(DebugSession::Flag::InterruptEnabled, "1"));
  EXPECT_FALSE(session.setFlag(DebugSession::Flag::Zero, "2"));
  EXPECT_FALSE(session.setFlag(DebugSession::Flag::Zero, "01"));
  EXPECT_EQ(session.state().zero, '0');
  EXPECT_EQ(session.state().interruptEnabled, '1');
  runToStop(session, Motion::Step);  // the edited register and carry take part in the next step
  EXPECT_EQ(text(session.state().registers[3]), "20");
}

}  // namespace
}  // namespace nuvra
