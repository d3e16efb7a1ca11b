#include "simulator/app/recorded_outputs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assembler/in_memory/assemble_source.h"
#include "common/text/hex_digits.h"
#include "common/text/line_bound.h"
#include "driver_run.h"
#include "memory_simulator_platform.h"
#include "simulator/app/driver.h"

namespace nuvrasim {
namespace {

// The .coe nuvrasm writes for a source, its words from the assembler in memory.
std::string coeOf(std::string_view source) {
  const nuvrasm::AssembledSource assembled = nuvrasm::assembleSource(source);
  EXPECT_TRUE(assembled.clean());
  std::string text = "memory_initialization_radix=16;\r\n";
  for (int i = 0; i < 5; ++i) text += "header\r\n";
  for (int line = 0; line < 16; ++line) {
    for (int w = 0; w < 16; ++w) {
      text += assembled.words[16 * line + w].text();
      text += w < 15 ? ", " : ",";
    }
    text += "\r\n";
  }
  return text;
}

const std::string kEchoSource =
    "poll: INPUT s0, 10\n"
    "      OUTPUT s0, 20\n"
    "      JUMP poll\n";

// A loop calling a routine five times, then a jump to itself; an interrupt routine at FF.
const std::string kLoopSource =
    "start:  LOAD s0, 05\n"       // 1   00
    "        ENABLE INTERRUPT\n"  // 2   01
    "loop:   CALL twice\n"        // 3   02
    "        SUB s0, 01\n"        // 4   03
    "        JUMP NZ, loop\n"     // 5   04
    "done:   JUMP done\n"         // 6   05
    "twice:  ADD s1, 02\n"        // 7   06
    "        RETURN\n"            // 8   07
    "        ADDRESS FF\n"        // 9
    "        RETURNI ENABLE\n";   // 10  FF

std::map<std::string, std::string> program(const std::string& source) {
  return {{"prog.coe", coeOf(source)}, {"prog.nvx", source}};
}

TEST(RecordedOutputs, CoverageAndProfileOfTheSourceBesideTheProgramWhateverTheStatus) {
  MemorySimulatorPlatform platform(program(kEchoSource));
  const Result r = run(platform, {"--coverage", "c.info", "--profile", "p.out", "-i", "10=05,06", "prog"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(platform.files["c.info"],
            "TN:\nSF:/work/prog.nvx\nFN:1,poll\nFNDA:1,poll\nFNF:1\nFNH:1\n"
            "DA:1,2\nDA:2,2\nDA:3,2\nLF:3\nLH:3\nend_of_record\n");
  EXPECT_EQ(platform.files["p.out"],
            "# callgrind format\nversion: 1\ncreator: nuvrasim 1.00\npositions: line\nevents: Steps Cycles\n"
            "fl=/work/prog.nvx\nfn=poll\n1 2 4\n2 2 4\n3 2 4\ntotals: 6 12\n");
}

TEST(RecordedOutputs, TheFastPathCountsWhatEveryStepOnTheGeneralPathCounts) {
  const std::string coverage =
      "TN:\nSF:/work/prog.nvx\n"
      "FN:1,start\nFN:7,twice\nFN:10,interrupt\n"
      "FNDA:1,start\nFNDA:5,twice\nFNDA:1,interrupt\nFNF:3\nFNH:3\n"
      "BRDA:5,0,0,4\nBRDA:5,0,1,1\nBRF:2\nBRH:2\n"
      "DA:1,1\nDA:2,1\nDA:3,5\nDA:4,5\nDA:5,5\nDA:6,12\nDA:7,5\nDA:8,5\nDA:10,1\n"
      "LF:9\nLH:9\nend_of_record\n";
  const std::string profile =
      "# callgrind format\nversion: 1\ncreator: nuvrasim 1.00\npositions: line\nevents: Steps Cycles\n"
      "fl=/work/prog.nvx\n"
      "fn=start\n1 1 2\n2 1 2\n3 5 10\n4 5 10\n5 5 10\n6 12 24\n"
      "cfn=twice\ncalls=5 7\n3 10 20\n"
      "fn=twice\n7 5 10\n8 5 10\n"
      "cfn=interrupt\ncalls=1 10\n8 1 3\n"
      "fn=interrupt\n10 1 3\n"
      "totals: 40 81\n";
  // A trace makes every step a general one.
  for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"-t", "t.jsonl"}}) {
    SCOPED_TRACE(extra.empty() ? "fast path" : "general path");
    MemorySimulatorPlatform platform(program(kLoopSource));
    std::vector<std::string> arguments{"--coverage", "c.info", "--profile", "p.out", "-n", "40", "--interrupt", "10"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    arguments.push_back("prog");
    const Result r = run(platform, arguments);
    EXPECT_EQ(r.out, "stopped after 40 steps at 05: step limit\n");
    EXPECT_EQ(platform.files["c.info"], coverage);
    EXPECT_EQ(platform.files["p.out"], profile);
  }
}

TEST(RecordedOutputs, AConditionalJumpToTheFollowingAddressIsTakenWhenItsConditionHolds) {
  const std::string source =
      "start:  LOAD s0, 00\n"    // 1
      "        ADD s0, 00\n"     // 2  ZERO 1
      "        JUMP Z, next\n"   // 3  taken
      "next:   ADD s0, 01\n"     // 4  ZERO 0
      "        JUMP Z, after\n"  // 5  not taken
      "after:  JUMP start\n";    // 6
  for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"-t", "t.jsonl"}}) {
    SCOPED_TRACE(extra.empty() ? "fast path" : "general path");
    MemorySimulatorPlatform platform(program(source));
    std::vector<std::string> arguments{"--coverage", "c.info", "-n", "12"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    arguments.push_back("prog");
    run(platform, arguments);
    EXPECT_NE(platform.files["c.info"].find("BRDA:3,0,0,2\nBRDA:3,0,1,0\nBRDA:5,0,0,0\nBRDA:5,0,1,2\n"),
              std::string::npos)
        << platform.files["c.info"];
  }
}

TEST(RecordedOutputs, AProfileWithoutASourceCountsByAddressWithTheListingsRoutines) {
  MemorySimulatorPlatform platform(program(kLoopSource));
  platform.files.erase("prog.nvx");
  const nuvrasm::AssembledSource assembled = nuvrasm::assembleSource(kLoopSource);
  std::string log =
      "NUVRASM log file for program 'prog.nvx'.\r\nGenerated by NUVRASM version 1.00.\r\n\r\n\r\n"
      "Addr Code\r\n\r\n";
  for (const auto& [address, row] : std::vector<std::pair<int, std::string>>{{0x00, "start: LOAD s0,05"},
                                                                             {0x01, "       ENABLE INTERRUPT"},
                                                                             {0x02, "loop:  CALL twice"},
                                                                             {0x03, "       SUB s0,01"},
                                                                             {0x04, "       JUMP NZ,loop"},
                                                                             {0x05, "done:  JUMP done"},
                                                                             {0x06, "twice: ADD s1,02"},
                                                                             {0x07, "       RETURN"},
                                                                             {0xFF, "       RETURNI ENABLE"}}) {
    log += " " + std::string(nuvra::byteDigitsText(address)) + "  ";
    log += assembled.words[address].text();
    log += "      " + row + "\r\n";
  }
  log += "\r\n\r\nList of Constants declared in program\r\n\r\n Value     Label\r\n\r\n\r\n";
  platform.files["prog.log"] = log;
  const Result r = run(platform, {"--profile", "p.out", "-n", "8", "prog"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(platform.files["p.out"],
            "# callgrind format\nversion: 1\ncreator: nuvrasim 1.00\npositions: instr\nevents: Steps Cycles\n"
            "fl=/work/prog.coe\n"
            "fn=start\n0x00 1 2\n0x01 1 2\n0x02 2 4\n0x03 1 2\n0x04 1 2\n"
            // the second call, made by the last step, still open at the end with nothing run
            "cfn=twice\ncalls=2 0x06\n0x02 2 4\n"
            "fn=twice\n0x06 1 2\n0x07 1 2\n"
            "totals: 8 16\n");
}

TEST(RecordedOutputs, TheSourcesWarningsAreNotPrinted) {
  const std::string source = "start: ENABLE INTERRUPT\n       JUMP start\n";
  ASSERT_FALSE(nuvrasm::assembleSource(source).diagnostics.empty());
  MemorySimulatorPlatform platform(program(source));
  const Result r = run(platform, {"--coverage", "c.info", "-n", "3", "prog"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(platform.files["c.info"].find("DA:1,2\nDA:2,1\n") != std::string::npos);
}

TEST(RecordedOutputs, ASourceThatIsMissingFaultyOrAnotherProgramsIsRefusedWithStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const std::string tryHelp = "Try 'nuvrasim --help' for more information.\n";
  for (const Case& c : std::vector<Case>{
           {{"--coverage", "c.info", "--source", "other.nvx", "prog"},
            "nuvrasim: other.nvx does not match prog.coe at address 01\n"},
           {{"--source", "other.nvx", "prog"}, "nuvrasim: other.nvx does not match prog.coe at address 01\n"},
           {{"--profile", "p.out", "--source", "faulty.nvx", "prog"},
            "nuvrasim: faulty.nvx does not assemble (line 2: "},
           {{"--coverage", "c.info", "--source", "none.nvx", "prog"},
            "nuvrasim: none.nvx: No such file or directory\n"},
           {{"--coverage", "c.info", "--source", "long.nvx", "prog"},
            "nuvrasim: long.nvx: line 2 is longer than 1048576 bytes\n"},
           {{"--coverage", "c.info", "bare"},
            "nuvrasim: --coverage needs the program's source, and there is no bare.nvx (name it with --source)\n"},
           {{"--coverage", "c.info", "--profile", "c.info", "prog"},
            "nuvrasim: c.info: named for both --coverage and --profile\n"},
           {{"--trace", "c.info", "--coverage", "c.info", "prog"},
            "nuvrasim: c.info: named for both --trace and --coverage\n"},
           {{"--coverage", "prog.nvx", "prog"}, "nuvrasim: prog.nvx: named for both --coverage and the source\n"},
           {{"--profile", "prog.coe", "prog"}, "nuvrasim: prog.coe: named for both --profile and the program\n"},
           {{"--coverage", "-", "prog"}, "nuvrasim: --coverage '-': takes the name of a file\n" + tryHelp},
           {{"--profile", "a", "--profile", "b", "prog"},
            "nuvrasim: --profile given twice; it takes one value\n" + tryHelp},
       }) {
    SCOPED_TRACE(c.err);
    MemorySimulatorPlatform platform(program(kEchoSource));
    platform.files["other.nvx"] = "poll: INPUT s0, 10\n      OUTPUT s0, 21\n      JUMP poll\n";
    platform.files["faulty.nvx"] = "poll: INPUT s0, 10\n      BOGUS s0\n";
    platform.files["long.nvx"] = "poll: INPUT s0, 10\n; " + std::string(nuvra::kLineBound, 'x') + "\n";
    platform.files["bare.coe"] = platform.files["prog.coe"];
    const std::map<std::string, std::string> before = platform.files;
    const Result r = run(platform, c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(platform.files, before);
  }
}

TEST(RecordedOutputs, AProfileAloneDoesWithoutTheSourceAndTheSourceAloneIsOnlyChecked) {
  MemorySimulatorPlatform bare({{"prog.coe", coeOf(kEchoSource)}});
  EXPECT_EQ(run(bare, {"--profile", "p.out", "--no-log", "-i", "10=01", "-n", "1", "prog"}).status, 0);
  EXPECT_TRUE(bare.files["p.out"].find("positions: instr\n") != std::string::npos);

  MemorySimulatorPlatform checked(program(kEchoSource));
  const Result r = run(checked, {"--source", "prog.nvx", "-i", "10=01", "prog"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(checked.files, program(kEchoSource));
}

TEST(RecordedOutputs, AProfileIsWrittenForARunThatAFailureEnded) {
  // The word at 01 has a register digit G: the run fails at step 2, after step 1 at 00.
  std::string coe = coeOf("LOAD s0, 00\n");
  coe.replace(coe.find("0000, 0000"), 10, "0000, 0G05");
  MemorySimulatorPlatform platform({{"bad.coe", coe}});
  EXPECT_EQ(run(platform, {"--profile", "p.out", "bad"}).status, 1);
  EXPECT_TRUE(platform.files["p.out"].ends_with("fn=(program)\n0x00 1 2\ntotals: 1 2\n")) << platform.files["p.out"];
}

}  // namespace
}  // namespace nuvrasim
