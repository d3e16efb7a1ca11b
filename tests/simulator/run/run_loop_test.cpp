#include "simulator/run/run_loop.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace nuvrasim {
namespace {

// A processor model reduced to what the run asks of it: each address has a next address
// (256 after FF rolls over), maybe a port operation, maybe a call stack that wraps. Interrupts
// are possible while `interruptsEnabled` holds.
struct FakeWord {
  int next = -1;  // -1: the following address
  PortDirection port = PortDirection::None;
  ByteText portNumber{'0', '0'};
  ByteText outputValue{'0', '0'};
  bool stackRollsOver = false;
  bool stackRollsUnder = false;
  bool enablesInterrupts = false;
  bool cannotRun = false;  // a word with a bad register digit
};

class FakeMachine {
 public:
  std::array<FakeWord, 256> program{};
  bool interruptsEnabled = false;
  std::vector<int> pushed;                // what forced interrupts pushed
  int forced = 0;                         // interrupts asked for, taken or not
  std::vector<std::string> inputsStored;  // values INPUT was given

  int address() const { return current_; }
  PortStep execute() {
    const FakeWord& word = program[current_];
    if (word.cannotRun) throw nuvra::FatalError::outOfLimits();
    next_ = word.next < 0 ? current_ + 1 : word.next;
    if (word.enablesInterrupts) interruptsEnabled = true;
    if (word.port == PortDirection::In) return {PortDirection::In, word.portNumber, {}};
    if (word.port == PortDirection::Out) return {PortDirection::Out, word.portNumber, word.outputValue};
    return {};
  }
  void completeInput(const PortStep&, ByteText value) { inputsStored.emplace_back(value.data(), 2); }
  bool forceInterrupt() {
    ++forced;
    if (!interruptsEnabled) return false;
    pushed.push_back(next_);
    next_ = 0xFF;
    interruptsEnabled = false;
    return true;
  }
  StepWarnings advance() {
    StepWarnings warnings;
    warnings.stackRolledOver = program[current_].stackRollsOver;
    warnings.stackRolledUnder = program[current_].stackRollsUnder;
    warnings.counterRolledOver = next_ == 256;
    current_ = next_ == 256 ? 0 : next_;
    return warnings;
  }

 private:
  int current_ = 0;
  int next_ = 0;
};

// Every step as "STEP at AA", port steps with their operation, warnings as "STEP warning TEXT".
struct RecordingOutput {
  static constexpr bool kEveryStep = true;
  std::vector<std::string> events;
  void step(const FakeMachine&, const StepFacts& facts) {
    std::string event = std::to_string(facts.step) + " at " + hex(facts.address);
    if (facts.port.direction != PortDirection::None)
      event += std::string(facts.port.direction == PortDirection::Out ? " out " : " in ") +
               std::string(facts.port.port.data(), 2) + "=" + std::string(facts.port.value.data(), 2);
    if (facts.afterInterrupt) event += " after interrupt";
    events.push_back(event);
  }
  void warning(std::uint64_t step, std::string_view text) {
    events.push_back(std::to_string(step) + " warning " + std::string(text));
  }
  static std::string hex(int address) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    return {kDigits[address / 16], kDigits[address % 16]};
  }
};

struct Outcome {
  RunEnd end;
  std::vector<std::string> events;
};

Outcome run(FakeMachine& machine, const RunPlan& plan, PortValues inputs = {}) {
  RecordingOutput output;
  const RunEnd end = runProgram(machine, plan, inputs, output);
  return {end, output.events};
}

RunPlan planWith(std::uint64_t maxSteps) {
  RunPlan plan;
  plan.maxSteps = maxSteps;
  return plan;
}

void expectEnd(const RunEnd& end, StopReason reason, std::uint64_t steps, int next) {
  EXPECT_EQ(end.reason, reason);
  EXPECT_EQ(end.steps, steps);
  EXPECT_EQ(end.nextAddress, next);
}

using Events = std::vector<std::string>;

TEST(RunLoop, ABreakActsBeforeItsInstructionButNeverBeforeTheFirstStep) {
  FakeMachine machine;
  machine.program[0x01].next = 0x00;  // 00, 01, 00, ...
  RunPlan plan = planWith(100);
  plan.breaks.set(0x00);
  const Outcome r = run(machine, plan);
  expectEnd(r.end, StopReason::Break, 2, 0x00);
  EXPECT_EQ(r.events, (Events{"1 at 00", "2 at 01"}));
}

TEST(RunLoop, AJumpToItselfAtABreakStopsAfterOneMoreStep) {
  FakeMachine machine;
  machine.program[0x02].next = 0x02;
  RunPlan plan = planWith(100);
  plan.breaks.set(0x02);
  expectEnd(run(machine, plan).end, StopReason::Break, 2, 0x02);
}

TEST(RunLoop, TheStepLimitCountsExecutedStepsAndComesAfterABreakAtTheSamePlace) {
  FakeMachine machine;
  expectEnd(run(machine, planWith(0)).end, StopReason::StepLimit, 0, 0x00);  // -n 0 runs no step

  FakeMachine straight;
  expectEnd(run(straight, planWith(3)).end, StopReason::StepLimit, 3, 0x03);

  FakeMachine both;
  RunPlan plan = planWith(3);
  plan.breaks.set(0x03);
  expectEnd(run(both, plan).end, StopReason::Break, 3, 0x03);
}

TEST(RunLoop, AnInputTakesItsPortsValuesInOrderAndStopsUncountedWhenNoneIsLeft) {
  FakeMachine machine;
  machine.program[0x01] = {0x00, PortDirection::In, {'1', '0'}};  // 00, 01 (INPUT 10), 00, ...
  PortValues values;
  values.add(parseInputOption("10=2A,3B"));
  const Outcome r = run(machine, planWith(100), values);
  expectEnd(r.end, StopReason::NoValueLeft, 5, 0x01);
  EXPECT_EQ(std::string(r.end.port.data(), 2), "10");
  EXPECT_EQ(r.events, (Events{"1 at 00", "2 at 01 in 10=2A", "3 at 00", "4 at 01 in 10=3B", "5 at 00"}));
  EXPECT_EQ(machine.inputsStored, (std::vector<std::string>{"2A", "3B"}));
}

TEST(RunLoop, TheStepLimitComesBeforeAnInputWithoutValue) {
  FakeMachine machine;
  machine.program[0x02] = {-1, PortDirection::In, {'1', '0'}};
  expectEnd(run(machine, planWith(2)).end, StopReason::StepLimit, 2, 0x02);
}

TEST(RunLoop, UntilOutputEndsAfterTheFirstOutputToItsPortOfItsValue) {
  struct Case {
    std::string option;  // PORT[=V]
    StopReason reason;
    std::uint64_t steps;
  };
  for (const Case& c : std::vector<Case>{
           {"01", StopReason::OutputSeen, 2},
           {"01=2A", StopReason::OutputSeen, 4},
           {"01=FF", StopReason::StepLimit, 10},
           {"02", StopReason::OutputSeen, 3},
           {"03", StopReason::StepLimit, 10},
       }) {
    FakeMachine machine;
    machine.program[0x01] = {-1, PortDirection::Out, {'0', '1'}, {'1', '1'}};
    machine.program[0x02] = {-1, PortDirection::Out, {'0', '2'}, {'1', '1'}};
    machine.program[0x03] = {0x00, PortDirection::Out, {'0', '1'}, {'2', 'A'}};
    RunPlan plan = planWith(10);
    const auto wanted = twoHexDigits(c.option.substr(0, 2));
    plan.untilOutput = OutputWanted{*wanted, c.option.size() > 3 ? twoHexDigits(c.option.substr(3)) : std::nullopt};
    const Outcome r = run(machine, plan);
    EXPECT_EQ(r.end.reason, c.reason) << c.option;
    EXPECT_EQ(r.end.steps, c.steps) << c.option;
    if (c.reason == StopReason::OutputSeen) {
      EXPECT_EQ(std::string(r.end.port.data(), 2), c.option.substr(0, 2)) << c.option;
    }
  }
}

TEST(RunLoop, AForcedInterruptActsAfterItsStepAndMarksTheNextOne) {
  FakeMachine machine;
  machine.interruptsEnabled = true;
  machine.program[0xFF].next = 0x20;
  RunPlan plan = planWith(5);
  plan.interrupts = {2, 4};  // the second finds interrupts disabled by the first
  const Outcome r = run(machine, plan);
  EXPECT_EQ(r.events, (Events{"1 at 00", "2 at 01", "3 at FF after interrupt", "4 at 20", "5 at 21"}));
  EXPECT_EQ(machine.pushed, (std::vector<int>{0x02}));
  expectEnd(r.end, StopReason::StepLimit, 5, 0x22);
}

TEST(RunLoop, AnInterruptAfterEveryNthStepJoinsTheListedOnesAndCountsOnceItsStepRan) {
  const struct {
    std::uint64_t maxSteps;
    std::vector<std::uint64_t> listed;
    Events events;
    int forced;
    std::uint64_t taken;  // whose step at FF ran
  } cases[] = {
      {10,
       {},
       {"1 at 00", "2 at 01", "3 at 02", "4 at FF after interrupt", "5 at 00", "6 at 01", "7 at FF after interrupt",
        "8 at 00", "9 at 01", "10 at FF after interrupt"},
       3,
       3},
      // The third interrupt comes after the last step: taken, but its step never ran.
      {9,
       {},
       {"1 at 00", "2 at 01", "3 at 02", "4 at FF after interrupt", "5 at 00", "6 at 01", "7 at FF after interrupt",
        "8 at 00", "9 at 01"},
       3,
       2},
      // Step 3 is named by both and gets one interrupt.
      {8,
       {1, 3},
       {"1 at 00", "2 at FF after interrupt", "3 at 00", "4 at FF after interrupt", "5 at 00", "6 at 01",
        "7 at FF after interrupt", "8 at 00"},
       3,
       3},
  };
  for (const auto& c : cases) {
    FakeMachine machine;
    machine.interruptsEnabled = true;
    machine.program[0xFF].next = 0x00;
    machine.program[0xFF].enablesInterrupts = true;
    RunPlan plan = planWith(c.maxSteps);
    plan.interrupts = c.listed;
    plan.interruptEvery = 3;
    const Outcome r = run(machine, plan);
    EXPECT_EQ(r.events, c.events);
    EXPECT_EQ(machine.forced, c.forced);
    EXPECT_EQ(r.end.interruptsTaken, c.taken);
    EXPECT_EQ(cyclesOf(r.end), 2 * c.maxSteps + c.taken);
  }
}

TEST(RunLoop, AWordThatCannotRunEndsTheRunWithTheFailureKeptAndTheStepsBeforeIt) {
  FakeMachine machine;
  machine.program[0x03].cannotRun = true;
  const Outcome r = run(machine, planWith(100));
  expectEnd(r.end, StopReason::Failed, 3, 0x03);
  ASSERT_TRUE(r.end.failure);
  try {
    std::rethrow_exception(r.end.failure);
  } catch (const nuvra::FatalError& failure) {
    EXPECT_EQ(failure.kind(), nuvra::FailureKind::OutOfLimits);
  }
}

TEST(RunLoop, TheScheduleOfAPeriodNearTheLargestStepEnds) {
  RunPlan plan;
  plan.interruptEvery = kNoStep / 2 + 1;
  InterruptSchedule schedule(plan);
  EXPECT_EQ(schedule.next(), kNoStep / 2 + 1);
  schedule.passed(schedule.next());
  EXPECT_EQ(schedule.next(), kNoStep);
}

TEST(RunLoop, ABreakAtFFAfterAForcedInterruptStopsWithTheInterruptTaken) {
  FakeMachine machine;
  machine.interruptsEnabled = true;
  RunPlan plan = planWith(300);
  plan.interrupts = {3};
  plan.breaks.set(0xFF);
  expectEnd(run(machine, plan).end, StopReason::Break, 3, 0xFF);
  EXPECT_EQ(machine.pushed, (std::vector<int>{0x03}));

  FakeMachine refused;  // interrupts not enabled: nothing happens
  const Outcome r = run(refused, plan);
  EXPECT_TRUE(refused.pushed.empty());
  expectEnd(r.end, StopReason::Break, 255, 0xFF);
}

TEST(RunLoop, WarningsAreReportedInTheirOrderAndStopTheRunOnlyWhenAsked) {
  FakeMachine machine;
  machine.program[0xFF].stackRollsOver = true;  // a CALL at FF that fills the stack
  machine.program[0xFF].next = 256;
  RunPlan plan = planWith(258);
  Outcome r = run(machine, plan);
  expectEnd(r.end, StopReason::StepLimit, 258, 0x02);
  ASSERT_EQ(r.events.size(), 260u);
  EXPECT_EQ(r.events[255], "256 at FF");
  EXPECT_EQ(r.events[256], "256 warning The program address counter has rolled over");
  EXPECT_EQ(r.events[257], "256 warning Stack has become full and has rolled over");

  FakeMachine stopping;
  stopping.program = machine.program;
  plan.stopOnWarning = true;
  r = run(stopping, plan);
  expectEnd(r.end, StopReason::Warning, 256, 0x00);
  EXPECT_EQ(r.end.warning, "The program address counter has rolled over");
  EXPECT_EQ(r.events.back(), "256 warning Stack has become full and has rolled over");
}

TEST(RunLoop, AnOutputAskedForWinsOverAWarningOfTheSameStepWhichIsStillReported) {
  FakeMachine machine;
  machine.program[0x00] = {0x10, PortDirection::Out, {'0', '1'}, {'0', '0'}, false, true};  // and a stack roll-under
  RunPlan plan = planWith(100);
  plan.stopOnWarning = true;
  plan.untilOutput = OutputWanted{{'0', '1'}, std::nullopt};
  const Outcome r = run(machine, plan);
  expectEnd(r.end, StopReason::OutputSeen, 1, 0x10);
  EXPECT_EQ(r.events, (Events{"1 at 00 out 01=00", "1 warning Stack has rolled under"}));
}

TEST(RunLoop, AnInterruptAtTheStepOfTheOutputAskedForIsTakenBeforeTheRunEnds) {
  FakeMachine machine;
  machine.interruptsEnabled = true;
  machine.program[0x00] = {-1, PortDirection::Out, {'0', '1'}, {'0', '0'}};
  RunPlan plan = planWith(100);
  plan.interrupts = {1};
  plan.untilOutput = OutputWanted{{'0', '1'}, std::nullopt};
  expectEnd(run(machine, plan).end, StopReason::OutputSeen, 1, 0xFF);
}

}  // namespace
}  // namespace nuvrasim
