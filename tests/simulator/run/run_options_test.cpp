#include "simulator/run/run_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/run/usage_error.h"

namespace nuvrasim {
namespace {

Command parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "/usr/bin/nuvrasim");
  return parseCommandLine(arguments);
}

std::string text(const ByteText& bytes) { return {bytes.data(), bytes.size()}; }

TEST(RunOptions, WithoutOptionsARunHasItsDefaults) {
  const Command command = parse({"prog"});
  ASSERT_EQ(command.kind, Command::Kind::Run);
  const RunOptions& o = command.options;
  EXPECT_EQ(o.programName, "prog");
  EXPECT_EQ(o.maxSteps, 1000000u);
  EXPECT_FALSE(o.logName || o.noLog || o.untilOutput || o.stopOnWarning || o.traceName || o.vcdName);
  EXPECT_TRUE(o.inputs.empty() && o.breaks.empty() && o.interrupts.empty());
}

TEST(RunOptions, EveryOptionInItsLongAndShortFormsAndAfterTheName) {
  const Command command = parse({"-i",
                                 "01=2a,03",
                                 "prog",
                                 "--inputs",
                                 "stim.txt",
                                 "--input=02=00",
                                 "-b",
                                 "loop",
                                 "--break=1f",
                                 "--until-output",
                                 "a0=ff",
                                 "-n",
                                 "250",
                                 "--interrupt",
                                 "9",
                                 "--interrupt=3",
                                 "--interrupt",
                                 "9",
                                 "--stop-on-warning",
                                 "-t",
                                 "-",
                                 "--vcd",
                                 "run.vcd",
                                 "--log",
                                 "other.log"});
  ASSERT_EQ(command.kind, Command::Kind::Run);
  const RunOptions& o = command.options;
  EXPECT_EQ(o.programName, "prog");
  ASSERT_EQ(o.inputs.size(), 3u);
  const auto& first = std::get<InlineValues>(o.inputs[0]).list;
  EXPECT_EQ(text(first.port), "01");
  ASSERT_EQ(first.values.size(), 2u);
  EXPECT_EQ(text(first.values[0]), "2A");
  EXPECT_EQ(std::get<StimulusFile>(o.inputs[1]).name, "stim.txt");
  EXPECT_EQ(text(std::get<InlineValues>(o.inputs[2]).list.port), "02");
  EXPECT_EQ(o.breaks, (std::vector<std::string>{"loop", "1f"}));
  ASSERT_TRUE(o.untilOutput);
  EXPECT_EQ(text(o.untilOutput->port), "A0");
  EXPECT_EQ(text(*o.untilOutput->value), "FF");
  EXPECT_EQ(o.maxSteps, 250u);
  EXPECT_EQ(o.interrupts, (std::vector<std::uint64_t>{3, 9}));
  EXPECT_TRUE(o.stopOnWarning);
  EXPECT_EQ(o.traceName, "-");
  EXPECT_EQ(o.vcdName, "run.vcd");
  EXPECT_EQ(o.logName, "other.log");
}

TEST(RunOptions, ValuesAtTheirBoundsAndAnOutputOfAnyValue) {
  const RunOptions o =
      parse({"-n", "0", "--until-output", "01", "--interrupt", "18446744073709551615", "--no-log", "--", "-prog"})
          .options;
  EXPECT_EQ(o.maxSteps, 0u);
  EXPECT_EQ(text(o.untilOutput->port), "01");
  EXPECT_FALSE(o.untilOutput->value);
  EXPECT_EQ(o.interrupts, (std::vector<std::uint64_t>{18446744073709551615u}));
  EXPECT_TRUE(o.noLog);
  EXPECT_EQ(o.programName, "-prog");  // after "--" a name may start with a minus
  EXPECT_EQ(parse({"--max-steps=18446744073709551615", "p"}).options.maxSteps, 18446744073709551615u);
}

TEST(RunOptions, HelpAndVersionAnswerWhateverElseIsThere) {
  EXPECT_EQ(parse({"--help"}).kind, Command::Kind::Help);
  EXPECT_EQ(parse({"prog", "--version"}).kind, Command::Kind::Version);
  EXPECT_EQ(parse({"--vers"}).kind, Command::Kind::Version);  // an abbreviation, as GNU allows
  EXPECT_EQ(versionText(), "NUVRASIM - Batch runner for the NUVRA processor - version 1.00\n");
  EXPECT_NE(helpText().find("man nuvrasim"), std::string::npos);
}

TEST(RunOptions, ExpectationsStimuliAndStatistics) {
  const Command command = parse({"--expect-output",
                                 "20=00,ff",
                                 "--expect-output=2a=01",
                                 "--expect",
                                 "S3=1f",
                                 "--expect",
                                 "CARRY=1",
                                 "--expect=Interrupt_Enabled=0",
                                 "--interrupt-every",
                                 "10",
                                 "--interrupt",
                                 "3",
                                 "--hold",
                                 "10=3c",
                                 "--hold",
                                 "11=00",
                                 "--stats",
                                 "--clock",
                                 "0.032768",
                                 "prog"});
  ASSERT_EQ(command.kind, Command::Kind::Run);
  const RunOptions& o = command.options;
  ASSERT_EQ(o.expectedOutputs.size(), 2u);
  EXPECT_EQ(text(o.expectedOutputs[0].port), "20");
  ASSERT_EQ(o.expectedOutputs[0].values.size(), 2u);
  EXPECT_EQ(text(o.expectedOutputs[0].values[1]), "FF");
  EXPECT_EQ(text(o.expectedOutputs[1].port), "2A");
  ASSERT_EQ(o.expectedState.size(), 3u);
  EXPECT_EQ(o.expectedState[0].name, "s3");
  EXPECT_EQ(o.expectedState[0].index, 3);
  EXPECT_EQ(text(o.expectedState[0].value), "1F");
  EXPECT_EQ(o.expectedState[1].name, "carry");
  EXPECT_EQ(o.expectedState[1].value[0], '1');
  EXPECT_EQ(o.expectedState[2].name, "interrupt_enabled");
  EXPECT_EQ(o.interruptEvery, 10u);
  EXPECT_EQ(o.interrupts, (std::vector<std::uint64_t>{3}));
  ASSERT_EQ(o.holds.size(), 2u);
  EXPECT_EQ(text(o.holds[0].port), "10");
  EXPECT_EQ(text(o.holds[0].values.at(0)), "3C");
  EXPECT_TRUE(o.stats);
  EXPECT_EQ(o.clockText, "0.032768");
  EXPECT_DOUBLE_EQ(o.clockMHz, 0.032768);
}

TEST(RunOptions, EveryBadCommandLineIsAUsageErrorNamingWhatIsWrong) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {{}, "missing program name (the .coe file to run)"},
           {{"a", "b"}, "one program name expected, but 'b' follows 'a'"},
           {{"-n", "ten", "p"}, "--max-steps 'ten': not a decimal number"},
           {{"-n", "-1", "p"}, "--max-steps '-1': not a decimal number"},
           {{"-n", "+5", "p"}, "--max-steps '+5': not a decimal number"},
           {{"-n", "", "p"}, "--max-steps '': not a decimal number"},
           {{"-n", "18446744073709551616", "p"},
            "--max-steps '18446744073709551616': too large (at most 18446744073709551615)"},
           {{"-n", "5", "-n", "5", "p"}, "--max-steps given twice; it takes one value"},
           {{"--interrupt", "0", "p"}, "--interrupt '0': steps count from 1"},
           {{"--interrupt", "1x", "p"}, "--interrupt '1x': not a decimal number"},
           {{"--until-output", "1", "p"}, "--until-output '1': port '1' is not two hex digits"},
           {{"--until-output", "01=", "p"}, "--until-output '01=': value '' is not two hex digits"},
           {{"--until-output", "01=2", "p"}, "--until-output '01=2': value '2' is not two hex digits"},
           {{"--until-output", "01", "--until-output", "02", "p"}, "--until-output given twice; it takes one value"},
           {{"-i", "1=00", "p"}, "--input '1=00': port '1' is not two hex digits"},
           {{"-b", "", "p"}, "--break '': neither an address nor a label"},
           {{"-t", "a", "--trace", "b", "p"}, "--trace given twice; it takes one value"},
           {{"--vcd", "a", "--vcd", "a", "p"}, "--vcd given twice; it takes one value"},
           {{"--log", "a", "--log", "b", "p"}, "--log given twice; it takes one value"},
           {{"--log", "a", "--no-log", "p"}, "--log and --no-log cannot go together"},
           {{"-t", "-", "--vcd", "-", "p"}, "--trace - and --vcd - cannot both write to standard output"},
           {{"--frobnicate", "p"}, "unrecognized option '--frobnicate'"},
           {{"--frobnicate=3", "p"}, "unrecognized option '--frobnicate'"},
           {{"--in", "01=00", "p"}, "option '--in' is ambiguous"},
           {{"-x", "p"}, "invalid option -- 'x'"},
           {{"p", "-n"}, "option requires an argument -- 'n'"},
           {{"p", "--trace"}, "option '--trace' requires an argument"},
           {{"--no-log=yes", "p"}, "option '--no-log' doesn't allow an argument"},
           {{"--expect-output", "20", "p"}, "--expect-output '20': PORT=V[,V]... expected"},
           {{"--expect-output", "2=00", "p"}, "--expect-output '2=00': port '2' is not two hex digits"},
           {{"--expect-output", "20=00,", "p"}, "--expect-output '20=00,': value '' is not two hex digits"},
           {{"--expect-output", "20=00", "--expect-output", "20=01", "p"}, "--expect-output given twice for port 20"},
           {{"--expect-output", "2a=00", "--expect-output", "2A=01", "p"}, "--expect-output given twice for port 2A"},
           {{"--expect", "s3", "p"}, "--expect 's3': NAME=VALUE expected"},
           {{"--expect", "sG=00", "p"}, "--expect 'sG=00': 'sG' is none of s0 to sF, carry, zero, interrupt_enabled"},
           {{"--expect", "s10=00", "p"},
            "--expect 's10=00': 's10' is none of s0 to sF, carry, zero, interrupt_enabled"},
           {{"--expect", "s3=1", "p"}, "--expect 's3=1': value '1' is not two hex digits"},
           {{"--expect", "carry=2", "p"}, "--expect 'carry=2': value '2' is neither 0 nor 1"},
           {{"--expect", "zero=", "p"}, "--expect 'zero=': value '' is neither 0 nor 1"},
           {{"--expect", "s3=00", "--expect", "S3=01", "p"}, "--expect given twice for s3"},
           {{"--expect", "zero=0", "--expect", "ZERO=0", "p"}, "--expect given twice for zero"},
           {{"--interrupt-every", "0", "p"}, "--interrupt-every '0': must be at least 1"},
           {{"--interrupt-every", "x", "p"}, "--interrupt-every 'x': not a decimal number"},
           {{"--interrupt-every", "5", "--interrupt-every", "6", "p"},
            "--interrupt-every given twice; it takes one value"},
           {{"--hold", "10", "p"}, "--hold '10': PORT=V expected"},
           {{"--hold", "1=00", "p"}, "--hold '1=00': port '1' is not two hex digits"},
           {{"--hold", "10=01,02", "p"}, "--hold '10=01,02': value '01,02' is not two hex digits"},
           {{"--hold", "10=01", "--hold", "10=02", "p"}, "--hold given twice for port 10"},
           {{"--stats", "--clock", "0", "p"}, "--clock '0': must be above 0"},
           {{"--stats", "--clock", "0.000", "p"}, "--clock '0.000': must be above 0"},
           {{"--stats", "--clock", "12MHz", "p"}, "--clock '12MHz': not a decimal number of MHz"},
           {{"--stats", "--clock", "1.", "p"}, "--clock '1.': not a decimal number of MHz"},
           {{"--stats", "--clock", "-3", "p"}, "--clock '-3': not a decimal number of MHz"},
           {{"--stats", "--clock", "1e3", "p"}, "--clock '1e3': not a decimal number of MHz"},
           {{"--stats", "--clock", "12", "--clock", "12", "p"}, "--clock given twice; it takes one value"},
           {{"--clock", "12", "p"}, "--clock needs --stats, which prints the time"},
           {{"--stats=1", "p"}, "option '--stats' doesn't allow an argument"},
           {{"p", "--hold"}, "option '--hold' requires an argument"},
       }) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " " + argument;
    try {
      parse(c.arguments);
      ADD_FAILURE() << "taken:" << shown;
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), c.message) << shown;
      EXPECT_TRUE(error.pointsToHelp()) << shown;
    }
  }
}

}  // namespace
}  // namespace nuvrasim
