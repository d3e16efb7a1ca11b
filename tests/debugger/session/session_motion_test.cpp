// What a front end with a debugger's view adds to a session: step over and step out, edits of
// the shown step's state, breakpoints set while it runs, the call depth and the call stack as
// frames, on programs assembled in memory so that every address has its source line.

#include <gtest/gtest.h>

#include <bitset>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/in_memory/assemble_source.h"
#include "debugger/session/session.h"
#include "session_test_support.h"

namespace nuvradbg {
namespace {

using nuvra::CallFrame;
using Flag = nuvra::DebugSession::Flag;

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

struct Assembled {
  nuvra::ProgramMemory words;
  nuvra::SourceMap map;
};

Assembled assembled(std::string_view source) {
  const nuvrasm::AssembledSource result = nuvrasm::assembleSource(source);
  EXPECT_TRUE(result.clean()) << (result.diagnostics.empty() ? "" : result.diagnostics[0].text);
  return {result.words, result.sourceMap};
}

// The headline a step display begins with, for the step at `address`.
std::string headlineAt(const nuvra::ProgramMemory& words, const char* address, const char* text) {
  const int at = std::stoi(address, nullptr, 16);
  return "\n\nADDRESS = " + std::string(address) + "    INSTRUCTION = " + std::string(words[at].text()) + "    " +
         text + "\n";
}

// A session on the program, started (its first step shown) and stepped with S `steps` times.
struct Stepped {
  Assembled program;
  Session session;
  Stepped(std::string_view source, int steps) : program(assembled(source)), session(program.words, nullptr) {
    session.start();
    for (int i = 0; i < steps; ++i) session.key("S");
    session.clearOutput();
  }
};

struct MotionCase {
  const char* name;
  int steps;  // S keys before the motion
  std::vector<int> breakpoints;
  SessionMotion motion;
  const char* ports;      // port lines on the way
  const char* line;       // the motion's line
  const char* stoppedAt;  // the address of the step shown
  const char* text;       // its instruction text
  int next;               // the address that runs next
  std::uint64_t depth;
  bool atBreakpoint;
};

class Motions : public ::testing::TestWithParam<MotionCase> {};

TEST_P(Motions, ShowOnlyTheStepWhereTheyStop) {
  const MotionCase& c = GetParam();
  Stepped s(kNested, c.steps);
  std::bitset<256> breakpoints;
  for (const int address : c.breakpoints) breakpoints.set(static_cast<std::size_t>(address));
  s.session.setBreakpoints(breakpoints, nullptr);
  EXPECT_EQ(s.session.move(c.motion), SessionStatus::Running);
  const std::string text = runUntilItWaits(s.session);
  std::string expected = std::string(c.ports) + c.line + headlineAt(s.program.words, c.stoppedAt, c.text);
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  EXPECT_EQ(text.find("ADDRESS", expected.size()), std::string::npos) << "one step display only";
  const std::string breakpointLine =
      "\n*** Breakpoint at " + std::string(nuvra::lookup::byteText(c.next).data(), 2) + " ***\n";
  EXPECT_EQ(text.ends_with(breakpointLine), c.atBreakpoint) << text;
  EXPECT_EQ(s.session.status(), SessionStatus::AwaitingKey);
  EXPECT_EQ(s.session.nextAddress(), c.next);
  EXPECT_EQ(s.session.callDepth(), c.depth);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Session, Motions, ::testing::Values(
    // From the first step: CALL times10 runs with its fifteen steps, back at 02.
    MotionCase{"OverACall", 0, {}, SessionMotion::StepOver, "", "\n*** Step over: 15 steps ***\n", "08", "RETURN", 0x02, 0, false},
    MotionCase{"OverAPlainStep", 1, {}, SessionMotion::StepOver, "", "\n*** Step over: 1 step ***\n", "04", "LOAD s1,s0", 0x05, 1, false},
    MotionCase{"OverANestedCall", 2, {}, SessionMotion::StepOver, "", "\n*** Step over: 8 steps ***\n", "0B", "RETURN", 0x06, 1, false},
    MotionCase{"OverACallThatHitsABreakpoint", 0, {0x0C}, SessionMotion::StepOver, "", "\n*** Step over: 4 steps ***\n", "09", "CALL 0C", 0x0C, 3, true},
    // Inside double, three deep: out to times4's second CALL.
    MotionCase{"OutOfTheInnermost", 4, {}, SessionMotion::StepOut, "", "\n*** Step out: 2 steps ***\n", "0D", "RETURN", 0x0A, 2, false},
    MotionCase{"OutOfTimes10", 1, {}, SessionMotion::StepOut, "", "\n*** Step out: 14 steps ***\n", "08", "RETURN", 0x02, 0, false},
    // At depth 0 step out runs on to a breakpoint, the OUTPUT's line on the way.
    MotionCase{"OutAtDepth0ToABreakpoint", 0, {0x03}, SessionMotion::StepOut, "\n\n** PORT OPERATION **     PORT_ID=30   OUTPUT=1E\n",
               "\n*** Step out: 16 steps ***\n", "02", "OUTPUT s0,30", 0x03, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(SessionMotion, AnOutputOnTheWayShowsItsLineAndAnInputWaitsForItsReplyThenGoesOn) {
  Stepped c(
      "       LOAD s0, 00\n"
      "       CALL get\n"
      "done:  JUMP done\n"
      "get:   OUTPUT s0, 07\n"
      "       INPUT s2, 05\n"
      "       RETURN\n",
      0);
  c.session.move(SessionMotion::StepOver);
  // The OUTPUT's line, then the INPUT's headline, port line and prompt, as in single steps.
  EXPECT_EQ(runUntilItWaits(c.session),
            "\n\n** PORT OPERATION **     PORT_ID=07   OUTPUT=00\n" + headlineAt(c.program.words, "04", "INPUT s2,05") +
                "\n** PORT OPERATION **     PORT_ID=05\n\nEnter a 2 digit hex value for INPUT ? ");
  EXPECT_EQ(c.session.status(), SessionStatus::AwaitingReply);
  c.session.reply("a5");
  EXPECT_EQ(c.session.status(), SessionStatus::Running);
  const std::string rest = runUntilItWaits(c.session);
  EXPECT_EQ(rest.substr(0, 30), "\n\n*** Step over: 4 steps ***\n\n") << rest;
  EXPECT_NE(rest.find("s2=A5"), std::string::npos);
  EXPECT_EQ(c.session.nextAddress(), 0x02);
}

TEST(SessionMotion, AnEditedRegisterOrFlagIsWhatTheNextStepStartsFrom) {
  Stepped s("LOAD s3, 01\nADD s3, 01\nADDCY s4, 00\n", 0);
  EXPECT_TRUE(s.session.setRegister(3, "1f"));
  EXPECT_TRUE(s.session.setFlag(Flag::Carry, "1"));
  EXPECT_EQ(taken(s.session), "\n*** s3 set to 1F ***\n\n*** CARRY set to 1 ***\n");
  s.session.key("S");  // ADD s3, 01: 1F + 01, the carry cleared
  EXPECT_NE(taken(s.session).find("s3=20"), std::string::npos);
  EXPECT_TRUE(s.session.setFlag(Flag::Carry, "1"));
  s.session.key("S");  // ADDCY s4, 00 adds the edited carry
  EXPECT_NE(taken(s.session).find("s4=01"), std::string::npos);
}

TEST(SessionMotion, ABadEditIsRefusedAndChangesNothing) {
  Stepped s("LOAD s3, 01\nLOAD s4, 01\n", 0);
  for (const char* value : {"", "1", "100", "G0", " 1"}) EXPECT_FALSE(s.session.setRegister(3, value)) << value;
  EXPECT_FALSE(s.session.setRegister(16, "00"));
  for (const char* value : {"", "2", "01", "x"}) EXPECT_FALSE(s.session.setFlag(Flag::Zero, value)) << value;
  EXPECT_EQ(taken(s.session), "");
  EXPECT_EQ(std::string(s.session.state().registers[3].data(), 2), "01");
  EXPECT_EQ(s.session.state().zero, '0');
}

// A keyboard in memory that tells when a key may be waiting.
class TypedKeys : public KeySource {
 public:
  TypedKeys() { useKeyHint(hint_); }
  void type(std::string key) {
    keys_.push_back(std::move(key));
    hint_ = 1;
  }
  std::optional<std::string> pollKey() override {
    if (keys_.empty()) return std::nullopt;
    std::string key = keys_.front();
    keys_.pop_front();
    if (keys_.empty()) hint_ = 0;
    return key;
  }

 private:
  std::deque<std::string> keys_;
  KeyHint hint_{0};
};

TEST(SessionMotion, AMotionThatNeverEndsRunsInSlicesUntilAKeyStopsIt) {
  const Assembled forever = assembled("       CALL spin\nspin:  JUMP spin\n");
  for (const char* key : {"S", "X"}) {
    TypedKeys keys;
    Session session(forever.words, &keys);
    session.start();  // the CALL shown; step out of spin never comes
    session.clearOutput();
    session.move(SessionMotion::StepOut);
    EXPECT_EQ(session.run(1000), SessionStatus::Running);
    EXPECT_EQ(session.run(1000), SessionStatus::Running);
    EXPECT_EQ(taken(session), "");
    keys.type(key);
    session.run(1000);
    const std::string text = taken(session);
    EXPECT_TRUE(text.starts_with("\n*** Step out: 2001 steps ***\n" + headlineAt(forever.words, "01", "JUMP 01")))
        << text;
    // S only stops the motion; X then ends the session as at a key wait.
    EXPECT_EQ(session.status(), *key == 'S' ? SessionStatus::AwaitingKey : SessionStatus::Ended) << key;
  }
}

std::vector<std::string> described(const std::vector<CallFrame>& frames) {
  std::vector<std::string> texts;
  for (const CallFrame& f : frames)
    texts.push_back(std::string(nuvra::lookup::byteText(f.address).data(), 2) + " " + f.name + " " +
                    (f.line ? std::to_string(*f.line) : "-"));
  return texts;
}

TEST(SessionMotion, CallFramesNameEachCallerAtItsCall) {
  Stepped s(kNested, 4);  // the CALL double of times4 shown: double runs next
  EXPECT_EQ(described(s.session.callFrames(s.program.map)),
            (std::vector<std::string>{"0C double 13", "09 times4 10", "05 times10 6", "01 start 2"}));
}

TEST(SessionMotion, AnInterruptsFrameIsWhereItGoesOnAndNamedInterrupt) {
  Stepped s(
      "start: ENABLE INTERRUPT\n"  // 00
      "       CALL work\n"         // 01
      "       JUMP start\n"        // 02
      "work:  ADD s0, 01\n"        // 03 line 4
      "       RETURN\n"            // 04
      "       ADDRESS FF\n"
      "       RETURNI ENABLE\n",  // FF line 7
      2);                         // ADD s0, 01 shown, next 04
  s.session.key("I");             // taken: the RETURNI at FF runs and is shown, next 04 again
  EXPECT_EQ(described(s.session.callFrames(s.program.map)), (std::vector<std::string>{"04 work 5", "01 start 2"}));
  Stepped t(
      "start: ENABLE INTERRUPT\n"
      "       CALL work\n"
      "       JUMP start\n"
      "work:  ADD s0, 01\n"
      "       RETURN\n"
      "       ADDRESS FE\n"
      "isr:   LOAD s5, 05\n"  // FE line 7, in work's routine: no CALL targets isr
      "       JUMP isr\n",    // FF line 8
      2);
  t.session.key("I");  // the JUMP at FF shown, next FE
  EXPECT_EQ(described(t.session.callFrames(t.program.map)),
            (std::vector<std::string>{"FE work 7", "04 interrupt 5", "01 start 2"}));
  EXPECT_EQ(t.session.callDepth(), 2u);
}

// 20 nested calls, then 20 returns: the ring wraps on the way in and on the way out.
constexpr std::string_view kDeep =
    "       LOAD s0, 14\n"    // 00
    "       CALL nest\n"      // 01
    "       OUTPUT s0, 01\n"  // 02
    "stop:  JUMP stop\n"      // 03
    "nest:  SUB s0, 01\n"     // 04
    "       CALL NZ, nest\n"  // 05
    "       RETURN\n";        // 06

TEST(SessionMotion, TheDepthStaysRightAcrossTheRingsWrapInContinuousRuns) {
  Stepped s(kDeep, 0);
  std::bitset<256> breakpoints;
  breakpoints.set(0x06);
  s.session.setBreakpoints(breakpoints, nullptr);  // set while the session runs
  // P runs on past the warning of the wrap (each ends continuous execution) to the RETURN.
  for (int i = 0; i < 4 && s.session.nextAddress() != 0x06; ++i) {
    s.session.key("P");
    runUntilItWaits(s.session);
  }
  ASSERT_EQ(s.session.nextAddress(), 0x06);
  EXPECT_EQ(s.session.callDepth(), 20u);
  const std::vector<CallFrame> frames = s.session.callFrames(assembled(kDeep).map);
  ASSERT_EQ(frames.size(), 18u);
  EXPECT_EQ(frames.back().kind, CallFrame::Kind::Lost);
  EXPECT_EQ(frames.back().name, nuvra::DebugSession::kLostFrames);
  s.session.setBreakpoints({}, nullptr);
  s.session.move(SessionMotion::StepOut);
  runUntilItWaits(s.session);
  EXPECT_EQ(s.session.callDepth(), 19u);
  EXPECT_EQ(s.session.nextAddress(), 0x06);
}

}  // namespace
}  // namespace nuvradbg
