// One session driven from outside, call by call: what each call prints and what the session
// waits for next. No platform: keys, replies and the end of input are handed in directly.

#include "debugger/session/session.h"

#include <gtest/gtest.h>

#include <deque>

#include "common/failure/exit_status.h"
#include "expected_dialogue.h"
#include "processor/instruction_set.h"
#include "session_test_support.h"

namespace nuvradbg {
namespace {

using namespace nuvra_test::dbg;

const std::string kPrompt = "Enter a 2 digit hex value for INPUT ? ";

TEST(Session, StartExecutesTheFirstStepAndWaitsForAKey) {
  Session session(program({"0A05"}), nullptr);
  EXPECT_EQ(session.start(), SessionStatus::AwaitingKey);
  Shown load = shown("00", "0A05", "LOAD sA,05");
  load.registers[10] = "05";
  EXPECT_EQ(taken(session), stepDisplay(load));
  EXPECT_EQ(session.steps(), 1u);
  EXPECT_EQ(session.state().registers[10], (nuvra::ByteText{'0', '5'}));
}

TEST(Session, OtherKeysAreIgnoredSilentlyAndACommandShowsTheNextStep) {
  Session session(program({"0A05", "4A01"}), nullptr);
  session.start();
  session.clearOutput();
  for (const char* key : {"Q", "\n", "\x1b[A", "SX", ""}) {
    EXPECT_EQ(session.key(key), SessionStatus::AwaitingKey) << key;
    EXPECT_EQ(taken(session), "") << key;
  }
  EXPECT_EQ(session.key("s"), SessionStatus::AwaitingKey);
  Shown add = shown("01", "4A01", "ADD sA,01");
  add.registers[10] = "06";
  EXPECT_EQ(taken(session), stepDisplay(add));
  EXPECT_EQ(session.steps(), 2u);
}

TEST(Session, XAndTheEndOfInputAtAKeyEndTheSessionWithStatus0) {
  for (bool endOfInput : {false, true}) {
    Session session(program({"0A05"}), nullptr);
    session.start();
    session.clearOutput();
    EXPECT_EQ(endOfInput ? session.endOfInput() : session.key("x"), SessionStatus::Ended);
    EXPECT_EQ(session.exitStatus(), nuvra::exit_status::kSuccess);
    EXPECT_EQ(taken(session), "");
    EXPECT_EQ(session.state().currentAddress, (nuvra::ByteText{'0', '1'})) << "the step of X ends as every step";
    EXPECT_EQ(session.key("S"), SessionStatus::Ended);
    EXPECT_EQ(taken(session), "");
  }
}

TEST(Session, XAtAWordAtFFPrintsTheCounterWarningBeforeTheEnd) {
  nuvra::MachineState atFF;
  atFF.currentAddress = {'F', 'F'};
  atFF.nextAddress = 0xFF;
  Session session(program({}), nullptr, atFF);
  session.start();
  session.clearOutput();
  EXPECT_EQ(session.key("X"), SessionStatus::Ended);
  EXPECT_EQ(taken(session), kCounterWarning);
}

// 00 LOAD s1,12; 01 INPUT s2,50.
nuvra::ProgramMemory inputProgram() { return program({"0112", "A250"}); }

const std::string kInputRequest = lines({"", "", "ADDRESS = 01    INSTRUCTION = A250    INPUT s2,50", "",
                                         "** PORT OPERATION **     PORT_ID=50", ""}) +
                                  kPrompt;

TEST(Session, AnInputAsksUntilAReplyIsAcceptedThenShowsItsStep) {
  Session session(inputProgram(), nullptr);
  session.start();
  session.clearOutput();
  EXPECT_EQ(session.key("S"), SessionStatus::AwaitingReply);
  EXPECT_EQ(taken(session), kInputRequest);
  EXPECT_EQ(session.reply("1"), SessionStatus::AwaitingReply);
  EXPECT_EQ(taken(session), "\n" + lines({"", "Incorrect input - enter 2 characters", ""}) + kPrompt);
  EXPECT_EQ(session.reply("g1"), SessionStatus::AwaitingReply);
  EXPECT_EQ(taken(session), "\n" + lines({"", "Incorrect input - enter valid hexidecimal value", ""}) + kPrompt);
  EXPECT_EQ(session.reply("7,F"), SessionStatus::AwaitingReply);
  EXPECT_EQ(taken(session), "\n" + lines({"Redo from start"}) + kPrompt);
  EXPECT_EQ(session.reply(" ab "), SessionStatus::AwaitingKey);
  Shown input = shown("01", "A250", "INPUT s2,50");
  input.registers[1] = "12";
  input.registers[2] = "AB";
  EXPECT_EQ(taken(session), "\n" + stepDisplay(input));
}

TEST(Session, AFrontEndThatEndsThePromptLineGetsNoLineEndFromTheSession) {
  Session session(inputProgram(), nullptr);
  session.start();
  session.key("S");
  session.clearOutput();
  session.reply("123", PromptLineEnd::ByFrontEnd);
  EXPECT_EQ(taken(session), lines({"", "Incorrect input - enter 2 characters", ""}) + kPrompt);
  session.reply("00", PromptLineEnd::ByFrontEnd);
  Shown input = shown("01", "A250", "INPUT s2,50");
  input.registers[1] = "12";
  EXPECT_EQ(taken(session), stepDisplay(input));
}

TEST(Session, TheEndOfInputAtThePromptEndsThePromptLineThenFailsWith62) {
  for (PromptLineEnd lineEnd : {PromptLineEnd::BySession, PromptLineEnd::ByFrontEnd}) {
    Session session(inputProgram(), nullptr);
    session.start();
    session.key("S");
    session.clearOutput();
    try {
      session.endOfInput(lineEnd);
      ADD_FAILURE() << "no failure";
    } catch (const FatalError& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::Unexpected);
      EXPECT_EQ(failure.code(), 62);
      EXPECT_EQ(failure.subject(), "standard input");
    }
    EXPECT_EQ(taken(session), lineEnd == PromptLineEnd::BySession ? "\n" : "");
    EXPECT_EQ(session.status(), SessionStatus::Ended);
    EXPECT_EQ(session.exitStatus(), nuvra::exit_status::kFailure);
    EXPECT_EQ(session.state().registers[2], (nuvra::ByteText{'0', '0'})) << "no value, no change";
  }
}

TEST(Session, AFailureReadingTheReplyIsNamedAsTheReplysAfterThePromptLine) {
  Session session(inputProgram(), nullptr);
  session.start();
  session.key("S");
  session.clearOutput();
  try {
    session.failAtPrompt(FatalError::outOfMemory());
  } catch (const FatalError& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::OutOfMemory);
    EXPECT_EQ(failure.subject(), "standard input");
    EXPECT_EQ(failure.detail(), "the reply at the INPUT prompt is longer than 1048576 bytes");
  }
  EXPECT_EQ(taken(session), "\n");
  EXPECT_EQ(session.status(), SessionStatus::Ended);
}

TEST(Session, AWordThatCannotRunFailsOutOfTheCallThatMetIt) {
  Session session(program({"0A05", "0G05"}), nullptr);  // G: no register
  session.start();
  session.clearOutput();
  EXPECT_THROW(session.key("S"), FatalError);
  EXPECT_EQ(taken(session), "");
  EXPECT_EQ(session.status(), SessionStatus::Ended);
  EXPECT_EQ(session.exitStatus(), nuvra::exit_status::kFailure);
}

// 00 ADD s0,01; 01 JUMP 00: runs for ever, s0 counting the passes.
nuvra::ProgramMemory countingLoop() { return program({"4001", "8100"}); }

TEST(Session, RunTakesBoundedSlicesAndTheStateIsCompleteBetweenThem) {
  Session session(countingLoop(), nullptr);
  session.start();
  session.clearOutput();
  EXPECT_EQ(session.key("P"), SessionStatus::Running);
  EXPECT_EQ(taken(session), kContinuous);
  EXPECT_EQ(session.steps(), 1u) << "P starts with the next step, at the next run";
  // Steps 2 to 11: JUMP, ADD, ..., ADD: five more passes.
  EXPECT_EQ(session.run(10), SessionStatus::Running);
  EXPECT_EQ(session.steps(), 11u);
  EXPECT_EQ(taken(session), "");
  const nuvra::MachineState& state = session.state();
  EXPECT_EQ(state.registers[0], (nuvra::ByteText{'0', '6'}));
  EXPECT_EQ(state.currentAddress, (nuvra::ByteText{'0', '1'})) << "after the ADD at 00";
  EXPECT_EQ(state.instruction.text(), "4001");
  EXPECT_EQ(nuvra::instructionText(state.textWord), "ADD s0,01");
  EXPECT_EQ(state.dotCount, 10);
  EXPECT_EQ(session.run(0), SessionStatus::Running);
  EXPECT_EQ(session.steps(), 11u);
}

TEST(Session, RunReturnsAtEachDotSoThatTheFrontEndCanShowIt) {
  Session session(countingLoop(), nullptr);
  session.start();
  session.key("P");
  session.clearOutput();
  // The 1000th continuous step writes the first dot.
  EXPECT_EQ(session.run(5000), SessionStatus::Running);
  EXPECT_EQ(taken(session), ".");
  EXPECT_EQ(session.steps(), 1001u);
  EXPECT_EQ(session.run(5000), SessionStatus::Running);
  EXPECT_EQ(taken(session), ".");
  EXPECT_EQ(session.steps(), 2001u);
  // Every other step is the ADD: 1001 passes in steps 1 to 2001, modulo 256.
  EXPECT_EQ(session.state().registers[0], (nuvra::ByteText{'E', '9'}));
}

TEST(Session, AContinuousRunEndsAtAPortOperationAndShowsItsStep) {
  // 00 LOAD s3,12; 01 ADD s3,01; 02 JUMP 04; 03 (not reached); 04 OUTPUT s3,4F.
  Session session(program({"0312", "4301", "8104", "0000", "E34F"}), nullptr);
  session.start();
  session.key("P");
  session.clearOutput();
  EXPECT_EQ(session.run(100), SessionStatus::AwaitingKey);
  Shown output = shown("04", "E34F", "OUTPUT s3,4F");
  output.registers[3] = "13";
  EXPECT_EQ(taken(session), lines({"", "", "** PORT OPERATION **     PORT_ID=4F   OUTPUT=13"}) + stepDisplay(output));
  EXPECT_EQ(session.state().runMode, nuvra::RunMode::SingleStep);
}

// A keyboard in memory that tells when a key may be waiting.
class QueuedKeys : public KeySource {
 public:
  QueuedKeys() { useKeyHint(hint_); }
  void type(std::string key) {
    keys_.push_back(std::move(key));
    hint_ = 1;
  }
  std::optional<std::string> pollKey() override {
    ++polls;
    if (keys_.empty()) return std::nullopt;
    std::string key = keys_.front();
    keys_.pop_front();
    if (keys_.empty()) hint_ = 0;
    return key;
  }
  int polls = 0;

 private:
  std::deque<std::string> keys_;
  KeyHint hint_{0};
};

TEST(Session, AKeyWaitingInContinuousModeIsSeenAtTheNextStepAndOnlyThenAsked) {
  QueuedKeys keys;
  Session session(countingLoop(), &keys);
  session.start();
  session.key("P");
  session.run(99);
  EXPECT_EQ(keys.polls, 0) << "no key can be waiting: no glance asks";
  session.clearOutput();
  keys.type("Q");  // consumed and ignored
  keys.type("S");
  // Step 101 takes Q, step 102 takes S; step 103 (the ADD at 00) is shown.
  EXPECT_EQ(session.run(1000), SessionStatus::AwaitingKey);
  EXPECT_EQ(keys.polls, 2);
  EXPECT_EQ(session.steps(), 103u);
  Shown add = shown("00", "4001", "ADD s0,01");
  add.registers[0] = "34";  // 52 passes: the shown first one, 50 in the run, and this one
  EXPECT_EQ(taken(session), stepDisplay(add));
}

TEST(Session, AnUnclaimedWordRunsAgainAndIsShownWithTheTextOfTheStepBeforeIt) {
  // 00 LOAD sA,05; 01 ADD sA,01; 02 holds 8000, which no group claims, so it repeats.
  QueuedKeys keys;
  Session session(program({"0A05", "4A01", "8000"}), &keys);
  session.start();
  session.key("P");
  session.clearOutput();
  EXPECT_EQ(session.run(2000), SessionStatus::Running);  // the dot after 1000 continuous steps
  EXPECT_EQ(taken(session), ".");
  keys.type("S");
  EXPECT_EQ(session.run(2000), SessionStatus::AwaitingKey);
  EXPECT_EQ(session.steps(), 1002u) << "the step of the dot glances once the dot is out, and sees S";
  Shown stuck = shown("02", "8000", "ADD sA,01");
  stuck.registers[10] = "06";
  EXPECT_EQ(taken(session), stepDisplay(stuck));
}

TEST(Session, AStateKeptInContinuousModeStartsRunning) {
  nuvra::MachineState running;
  running.runMode = nuvra::RunMode::Continuous;
  Session session(countingLoop(), nullptr, running);
  EXPECT_EQ(session.start(), SessionStatus::Running);
  EXPECT_EQ(taken(session), "");
  EXPECT_EQ(session.steps(), 0u);
  session.run(3);
  EXPECT_EQ(session.state().registers[0], (nuvra::ByteText{'0', '2'}));
}

}  // namespace
}  // namespace nuvradbg
