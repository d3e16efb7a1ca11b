// Breakpoints and source rows in one session, call by call: where continuous execution stops,
// what the stopping step shows, and that single-step mode, port steps and P at a breakpoint
// keep their meaning.

#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <vector>

#include "debugger/session/session.h"
#include "expected_dialogue.h"
#include "processor/listing_symbols.h"
#include "session_test_support.h"

namespace nuvradbg {
namespace {

using namespace nuvra_test::dbg;

std::bitset<256> at(std::initializer_list<int> addresses) {
  std::bitset<256> set;
  for (const int address : addresses) set.set(static_cast<std::size_t>(address));
  return set;
}

std::string breakpointLine(const std::string& place) { return "\n*** Breakpoint at " + place + " ***\n"; }

// 00 LOAD sA,05 / 01 ADD sA,01 / 02 ADD sA,01 / 03 JUMP 01
const nuvra::ProgramMemory kLoop = program({"0A05", "4A01", "4A01", "8101"});

TEST(BreakpointSession, ContinuousExecutionShowsTheStepThatLeadsToABreakpointAndWaits) {
  Session session(kLoop, nullptr);
  session.setBreakpoints(at({0x02}), nullptr);
  session.start();
  session.clearOutput();
  EXPECT_EQ(session.key("P"), SessionStatus::Running);
  EXPECT_EQ(runUntilItWaits(session),
            kContinuous + stepDisplay(shown("01", "4A01", "ADD sA,01", {{10, "06"}})) + breakpointLine("02"));
  EXPECT_EQ(session.status(), SessionStatus::AwaitingKey);
  EXPECT_EQ(session.steps(), 2u);

  // S then executes the instruction at the breakpoint.
  EXPECT_EQ(session.key("S"), SessionStatus::AwaitingKey);
  EXPECT_EQ(taken(session), stepDisplay(shown("02", "4A01", "ADD sA,01", {{10, "07"}})));
}

TEST(BreakpointSession, PAtABreakpointRunsThroughItToTheNextTime) {
  Session session(kLoop, nullptr);
  session.setBreakpoints(at({0x02}), nullptr);
  session.start();
  session.key("P");
  runUntilItWaits(session);
  session.clearOutput();
  session.key("P");
  // 02, 03 and 01 again, which leads to 02 once more.
  EXPECT_EQ(runUntilItWaits(session),
            kContinuous + stepDisplay(shown("01", "4A01", "ADD sA,01", {{10, "08"}})) + breakpointLine("02"));
  EXPECT_EQ(session.steps(), 5u);
}

TEST(BreakpointSession, NeverInSingleStepModeNorOnThePortStepBeforeIt) {
  Session stepping(kLoop, nullptr);
  stepping.setBreakpoints(at({0x02}), nullptr);
  stepping.start();
  for (int i = 0; i < 6; ++i) {
    stepping.key("S");
    EXPECT_EQ(taken(stepping).find("Breakpoint"), std::string::npos) << i;
  }

  // 00 LOAD s1,7F / 01 OUTPUT s1,4F / 02 JUMP 02: the port step stops as it always does.
  Session port(program({"017F", "E14F", "8102"}), nullptr);
  port.setBreakpoints(at({0x02}), nullptr);
  port.start();
  port.clearOutput();
  port.key("P");
  EXPECT_EQ(runUntilItWaits(port), kContinuous + "\n\n** PORT OPERATION **     PORT_ID=4F   OUTPUT=7F\n" +
                                       stepDisplay(shown("01", "E14F", "OUTPUT s1,4F", {{1, "7F"}})));
}

TEST(BreakpointSession, ABreakAt00StopsOnlyWhen00ComesRoundAgainAndAJumpToItselfAfterEachStep) {
  // 00 ADD s0,01 / 01 JUMP 00
  Session round(program({"4001", "8100"}), nullptr);
  round.setBreakpoints(at({0x00}), nullptr);
  EXPECT_EQ(taken((round.start(), round)), stepDisplay(shown("00", "4001", "ADD s0,01", {{0, "01"}})));
  round.key("P");
  EXPECT_EQ(runUntilItWaits(round),
            kContinuous + stepDisplay(shown("01", "8100", "JUMP 00", {{0, "01"}})) + breakpointLine("00"));

  // 00 LOAD s0,00 / 01 JUMP 01
  Session itself(program({"0000", "8101"}), nullptr);
  itself.setBreakpoints(at({0x01}), nullptr);
  itself.start();
  itself.clearOutput();
  for (std::uint64_t steps = 2; steps <= 4; ++steps) {
    itself.key("P");
    EXPECT_EQ(runUntilItWaits(itself),
              kContinuous + stepDisplay(shown("01", "8101", "JUMP 01")) + breakpointLine("01"));
    EXPECT_EQ(itself.steps(), steps);
  }
}

TEST(BreakpointSession, AWarningStepBeforeTheBreakpointStopsAsWithoutIt) {
  // LOAD s0,00 everywhere: the step at FF wraps the program counter to 00, the breakpoint. The
  // warning stops the run as it always does, and no breakpoint line is written.
  const std::string expected = kContinuous + kCounterWarning + stepDisplay(shown("00", "0000", "LOAD s0,00"));
  for (const bool withBreakpoint : {false, true}) {
    SCOPED_TRACE(withBreakpoint ? "breakpoint at 00" : "no breakpoint");
    Session session(program({}), nullptr);
    if (withBreakpoint) session.setBreakpoints(at({0x00}), nullptr);
    session.start();
    session.clearOutput();
    session.key("P");
    EXPECT_EQ(runUntilItWaits(session), expected);
    EXPECT_EQ(session.steps(), 257u);
  }
}

TEST(BreakpointSession, ALongRunCountsEveryStepButTheOneItShows) {
  // 00 LOAD s0,00 / 01 LOAD s1,00 / 02 ADD s0,01 / 03 JUMP NZ,02 / 04 ADD s1,01 / 05 JUMP NZ,02 /
  // 06 JUMP 06: 256 x (256 x 2 + 2) steps from 02 on, the last of them the JUMP NZ at 05 that
  // leads to 06.
  Session session(program({"0000", "0100", "4001", "9502", "4101", "9502", "8106"}), nullptr);
  session.setBreakpoints(at({0x06}), nullptr);
  session.start();
  session.clearOutput();
  session.key("P");
  const std::uint64_t counted = 1 + 256 * (256 * 2 + 2) - 1;  // from the second step, but the shown one
  Shown last = shown("05", "9502", "JUMP NZ,02");
  last.carry = "1";
  last.zero = "1";
  EXPECT_EQ(runUntilItWaits(session),
            kContinuous + std::string(counted / 1000, '.') + stepDisplay(last) + breakpointLine("06"));
  EXPECT_EQ(session.steps(), 2 + counted);
}

// The listing of: start: LOAD sA, 05 / again: ADD sA, 01 ; count / INPUT s3, 10 / JUMP again
const std::vector<std::string> kListing = {
    "NUVRASM log file for program 'loop.nvx'.",
    "Generated by NUVRASM version 1.00.",
    "",
    "",
    "Addr Code",
    "",
    " 00  0A05     start: LOAD sA,05",
    " 01  4A01     again: ADD sA,01             ; count",
    " 02  A310            INPUT s3,10",
    " 03  8101            JUMP again",
    "",
    "",
    "List of Constants declared in program",
    "",
    " Value     Label",
    "",
    "",
};

// The row of listing line `index`, as --symbols shows it: from column 13 on.
std::string row(std::size_t index) { return kListing[index].substr(12); }

nuvra::ProgramSymbols listing() {
  nuvra::ListingReader reader;
  for (const std::string& line : kListing) reader.take(line);
  return reader.finish();
}

TEST(BreakpointSession, TheBreakpointLineNamesTheLabelAndSourceRowsStandUnderTheHeadlines) {
  const nuvra::ProgramSymbols symbols = listing();
  Session session(program({"0A05", "4A01", "A310", "8101"}), nullptr);
  session.setBreakpoints(at({0x01}), &symbols);
  session.showSourceRows(symbols);
  const auto withRow = [](const std::string& display, const std::string& row) {
    const std::size_t headlineEnd = display.find('\n', 2);
    return display.substr(0, headlineEnd + 1) + "    " + row + "\n" + display.substr(headlineEnd + 1);
  };
  session.start();
  EXPECT_EQ(taken(session), withRow(stepDisplay(shown("00", "0A05", "LOAD sA,05", {{10, "05"}})), row(6)));
  session.key("S");
  EXPECT_EQ(taken(session), withRow(stepDisplay(shown("01", "4A01", "ADD sA,01", {{10, "06"}})), row(7)));
  session.key("S");
  EXPECT_EQ(taken(session), "\n\nADDRESS = 02    INSTRUCTION = A310    INPUT s3,10\n    " + row(8) +
                                "\n\n** PORT OPERATION **     PORT_ID=10\n\n"
                                "Enter a 2 digit hex value for INPUT ? ");
  session.reply("2A");
  session.clearOutput();
  session.key("P");
  EXPECT_EQ(runUntilItWaits(session),
            kContinuous + withRow(stepDisplay(shown("03", "8101", "JUMP 01", {{3, "2A"}, {10, "06"}})), row(9)) +
                breakpointLine("01 again"));
}

TEST(BreakpointSession, NoSourceRowWhereTheListingHasNoInstructionThere) {
  const nuvra::ProgramSymbols symbols = listing();
  Session session(program({"8110"}), nullptr);  // JUMP 10
  session.showSourceRows(symbols);
  session.start();
  session.clearOutput();
  session.key("S");
  EXPECT_EQ(taken(session), stepDisplay(shown("10", "0000", "LOAD s0,00")));
}

}  // namespace
}  // namespace nuvradbg
