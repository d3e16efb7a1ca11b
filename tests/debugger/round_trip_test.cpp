// Round trips through both programs: NVX sources in the fixtures are assembled by the built
// assembler, and the .coe it writes is run by the built debugger with a key script. The whole
// dialogue is compared with a text written out step by step from the instruction rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "expected_dialogue.h"
#include "process_runner.h"
#include "scoped_temp_dir.h"

namespace {

namespace dbg = nuvra_test::dbg;
using nuvra_test::readFile;
using nuvra_test::runProgram;
using nuvra_test::ScopedTempDir;

using nuvra_test::dbg::lines;

// The expected console, built step by step: set what the instruction changes, then show it.
class Dialogue {
 public:
  // The text opens with what the debugger prints before its first step. shown_ starts from its
  // defaults, so a test names only what differs from them.
  Dialogue() : text_(dbg::kBanner + dbg::kLoaded + dbg::helpBlock()) {}

  // What is set stays in shown_ for the steps that follow, so a step names only the registers it
  // changes.
  Dialogue& set(std::initializer_list<std::pair<int, std::string>> registers) {
    for (const auto& [index, value] : registers) shown_.registers[index] = value;
    return *this;
  }
  Dialogue& flags(const std::string& carry, const std::string& zero) {
    shown_.carry = carry;
    shown_.zero = zero;
    return *this;
  }
  Dialogue& interrupts(const std::string& enabled) {
    shown_.interruptEnabled = enabled;
    return *this;
  }
  // Renders shown_ as it stands at this moment, so set, flags and interrupts must be called before
  // the show of the same step; a call after it first appears in the next one.
  Dialogue& show(const std::string& address, const std::string& word, const std::string& text) {
    shown_.address = address;
    shown_.word = word;
    shown_.text = text;
    text_ += dbg::stepDisplay(shown_);
    return *this;
  }
  Dialogue& print(const std::string& text) {
    text_ += text;
    return *this;
  }
  std::string finish() const { return text_ + dbg::kComplete; }

 private:
  std::string text_;
  dbg::Shown shown_;
};

// The defaults count as failure, so a run that never reaches the programs cannot pass
// expectDialogue.
struct Run {
  int assemblerStatus = -1;
  bool coeWritten = false;
  nuvra_test::RunResult debugger;
};

// Assembles fixtures/<name>.nvx and runs <name>.coe with the given standard input.
Run assembleAndRun(const std::string& name, const std::string& input) {
  Run run;
#if defined(NUVRASM_BINARY) && defined(NUVRADBG_BINARY)
  ScopedTempDir dir;
  dir.write(name + ".nvx", readFile(std::filesystem::path(NUVRA_FIXTURE_DIR) / (name + ".nvx")));
  const std::filesystem::path tmpl = std::filesystem::path(NUVRA_SOURCE_DIR) / "data" / "nuvrasm.dat";
  // nuvrasm.dat goes beside the source if the source tree has it, as the assembler runs with dir
  // as its working directory.
  if (std::filesystem::exists(tmpl)) dir.write("nuvrasm.dat", readFile(tmpl));
  nuvra_test::RunOptions options;
  options.workingDirectory = dir.path();
  run.assemblerStatus = runProgram(NUVRASM_BINARY, {name}, options).exitStatus;
  run.coeWritten = dir.exists(name + ".coe");
  // Set only after the assembler has run, so the key script reaches the debugger alone.
  options.input = input;
  run.debugger = runProgram(NUVRADBG_BINARY, {name}, options);
#else
  (void)name;
  (void)input;
#endif
  return run;
}

void expectDialogue(const Run& run, const std::string& expected) {
  EXPECT_EQ(run.assemblerStatus, 0);
  ASSERT_TRUE(run.coeWritten);
  EXPECT_FALSE(run.debugger.timedOut);
  EXPECT_EQ(run.debugger.exitStatus, 0);
  EXPECT_EQ(run.debugger.out, expected);
}

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(NUVRASM_BINARY) || !defined(NUVRADBG_BINARY)
    GTEST_SKIP() << "needs both built programs";
#endif
  }
};

TEST_F(RoundTrip, ArithmeticFlagsShiftsAndConditions) {
  Dialogue d;
  d.set({{0, "FF"}}).show("00", "00FF", "LOAD s0,FF");
  // FF + 01 = 100: the register keeps 00, and the ninth bit sets the carry. The next ADDCY takes
  // it in: 00 + 00 + 1 = 01, with both flags cleared.
  d.set({{0, "00"}}).flags("1", "1").show("01", "4001", "ADD s0,01");
  d.set({{1, "01"}}).flags("0", "0").show("02", "5100", "ADDCY s1,00");
  d.set({{2, "FF"}}).flags("1", "0").show("03", "6201", "SUB s2,01");
  d.set({{3, "FF"}}).flags("1", "0").show("04", "7300", "SUBCY s3,00");
  d.set({{4, "FF"}}).show("05", "C430", "LOAD s4,s3");
  d.set({{4, "0F"}}).flags("0", "0").show("06", "140F", "AND s4,0F");
  d.set({{4, "FF"}}).show("07", "24F0", "OR s4,F0");
  d.set({{4, "A5"}}).show("08", "345A", "XOR s4,5A");
  d.set({{4, "01"}}).show("09", "C411", "AND s4,s1");
  d.set({{5, "01"}}).show("0A", "C542", "OR s5,s4");
  d.set({{5, "00"}}).flags("0", "1").show("0B", "C553", "XOR s5,s5");
  d.set({{6, "FF"}}).flags("0", "0").show("0C", "C624", "ADD s6,s2");
  d.set({{6, "00"}}).flags("1", "1").show("0D", "C615", "ADDCY s6,s1");
  d.set({{7, "FF"}}).flags("1", "0").show("0E", "C716", "SUB s7,s1");
  d.set({{7, "FF"}}).flags("1", "0").show("0F", "C727", "SUBCY s7,s2");
  d.set({{8, "81"}}).show("10", "0881", "LOAD s8,81");
  // The shifts differ in the bit they bring in, and the bit pushed out becomes the carry. 81 loses
  // its low 1 here and becomes 40; SR1 puts in a 1 (20 + 80 = A0), SRX repeats the top bit (50 +
  // 80 = D0) and SRA brings in the carry, here 0 (68).
  d.set({{8, "40"}}).flags("1", "0").show("11", "D80E", "SR0 s8");
  d.set({{8, "A0"}}).flags("0", "0").show("12", "D80F", "SR1 s8");
  d.set({{8, "D0"}}).flags("0", "0").show("13", "D80A", "SRX s8");
  d.set({{8, "68"}}).flags("0", "0").show("14", "D808", "SRA s8");
  d.set({{8, "34"}}).flags("0", "0").show("15", "D80C", "RR s8");
  d.set({{8, "68"}}).flags("0", "0").show("16", "D806", "SL0 s8");
  d.set({{8, "D1"}}).flags("0", "0").show("17", "D807", "SL1 s8");
  // SLX repeats the low bit: D1 shifts to A2, plus 1 is A3, with carry 1. SLA brings that carry
  // in: A3 shifts to 46, plus 1 is 47.
  d.set({{8, "A3"}}).flags("1", "0").show("18", "D804", "SLX s8");
  d.set({{8, "47"}}).flags("1", "0").show("19", "D800", "SLA s8");
  d.set({{8, "8E"}}).flags("0", "0").show("1A", "D802", "RL s8");
  // From here on both flags are 0, so the C and Z forms fall through and the NC and NZ forms are
  // taken. The CALL at 22 comes back to 23 and the one at 23 to 24, which puts 25 to 27 before 23
  // and 28 before 24.
  d.show("1B", "991D", "JUMP C,1D");
  d.show("1C", "9D1E", "JUMP NC,1E");
  d.show("1E", "911D", "JUMP Z,1D");
  d.show("1F", "9520", "JUMP NZ,20");
  d.show("20", "9B25", "CALL C,25");
  d.show("21", "9325", "CALL Z,25");
  d.show("22", "9725", "CALL NZ,25");
  d.show("25", "9880", "RETURN C");
  d.show("26", "9080", "RETURN Z");
  d.show("27", "9480", "RETURN NZ");
  d.show("23", "9F28", "CALL NC,28");
  d.show("28", "9C80", "RETURN NC");
  d.show("24", "8124", "JUMP 24");
  // 40 steps are shown: the first needs no key, 39 S keys bring the others, and X ends the run.
  expectDialogue(assembleAndRun("arith", std::string(39, 'S') + "X"), d.finish());
}

TEST_F(RoundTrip, SixteenNestedCallsFillTheStackAndReturnInOrder) {
  auto hex = [](int n) {
    const char* digits = "0123456789ABCDEF";
    return std::string{digits[n / 16], digits[n % 16]};
  };
  Dialogue d;
  for (int level = 0; level < 16; ++level) {
    const std::string target = hex(2 * level + 2);
    d.show(hex(2 * level), "83" + target, "CALL " + target);
  }
  d.print(dbg::kStackFullWarning);
  // The sixteenth push has wrapped the stack pointer, so the first RETURN has to step back over
  // the same edge and warns too; the return addresses are intact.
  d.show("20", "8080", "RETURN");
  d.print(dbg::kStackUnderWarning);
  for (int level = 15; level >= 1; --level) d.show(hex(2 * level + 1), "8080", "RETURN");
  d.show("01", "8101", "JUMP 01");
  expectDialogue(assembleAndRun("nested", std::string(32, 'S') + "X"), d.finish());
}

TEST_F(RoundTrip, PortsWithRepliesAndAContinuousRunToTheNextOutput) {
  const std::string prompt = "Enter a 2 digit hex value for INPUT ? \n";
  Dialogue d;
  d.print(lines(
      {"", "", "ADDRESS = 00    INSTRUCTION = A04F    INPUT s0,4F", "", "** PORT OPERATION **     PORT_ID=4F", ""}));
  // The replies 1, G1 and 7,F are refused in turn, each with its own message; 3c is taken without
  // its blanks and in upper case.
  d.print(prompt + lines({"", "Incorrect input - enter 2 characters", ""}));
  d.print(prompt + lines({"", "Incorrect input - enter valid hexidecimal value", ""}));
  d.print(prompt + lines({"Redo from start"}));
  d.print(prompt);
  d.set({{0, "3C"}}).show("00", "A04F", "INPUT s0,4F");
  d.set({{2, "10"}}).show("01", "0210", "LOAD s2,10");
  d.print(lines(
      {"", "", "ADDRESS = 02    INSTRUCTION = B120    INPUT s1,(s2)", "", "** PORT OPERATION **     PORT_ID=10", ""}));
  d.print(prompt);
  d.set({{1, "A5"}}).show("02", "B120", "INPUT s1,(s2)");
  d.print(lines({"", "", "** PORT OPERATION **     PORT_ID=10   OUTPUT=A5"}));
  d.show("03", "F120", "OUTPUT s1,(s2)");
  d.print(dbg::kContinuous);
  // LOAD s3,05 and five rounds of SUB s3,01 / JUMP NZ run unseen.
  d.print(lines({"", "", "** PORT OPERATION **     PORT_ID=80   OUTPUT=3C"}));
  // The fifth SUB takes s3 from 01 to 00, which sets zero and clears carry; neither JUMP nor
  // OUTPUT changes them.
  d.set({{3, "00"}}).flags("0", "1").show("07", "E080", "OUTPUT s0,80");
  // The input ends while a key is awaited: the run ends as after X.
  expectDialogue(assembleAndRun("ports", "1\nG1\n7,F\n  3c  \nSS\"a5\"\nSP"), d.finish());
}

TEST_F(RoundTrip, InterruptRoutineReturnsWithTheSavedFlags) {
  const std::string notPossible = lines({"", "", "**** Interrupt not possible ****"});
  const std::string active = lines({"", "", "**** ACTIVE INTERRUPT  ****"});
  Dialogue d;
  d.interrupts("1").show("00", "8030", "ENABLE INTERRUPT");
  d.set({{0, "01"}}).show("01", "0001", "LOAD s0,01");
  d.set({{0, "00"}}).flags("1", "1").show("02", "40FF", "ADD s0,FF");
  d.interrupts("0").show("03", "8010", "DISABLE INTERRUPT").print(notPossible);
  d.interrupts("1").show("04", "8030", "ENABLE INTERRUPT").print(active);
  // Taking the interrupt puts FF in place of 05, saves flags 1,1 and disables further interrupts.
  // The word at FF jumps to the routine at 10.
  d.interrupts("0").show("FF", "8110", "JUMP 10");
  d.set({{1, "01"}}).flags("0", "0").show("10", "4101", "ADD s1,01");
  d.set({{3, "01"}}).show("11", "C310", "LOAD s3,s1");
  // s1 counts the passes of the routine. In the first, 01 - 02 borrows and is not zero, so it ends
  // at 14 with ENABLE; in the second, 02 - 02 = 00 leads to 15 and DISABLE.
  d.set({{3, "FF"}}).flags("1", "0").show("12", "6302", "SUB s3,02");
  d.show("13", "9115", "JUMP Z,15");
  d.flags("1", "1").interrupts("1").show("14", "80F0", "RETURNI ENABLE");  // the flags saved at 04
  d.set({{0, "FF"}}).flags("1", "0").show("05", "6001", "SUB s0,01").print(active);
  d.interrupts("0").show("FF", "8110", "JUMP 10");
  d.set({{1, "02"}}).flags("0", "0").show("10", "4101", "ADD s1,01");
  d.set({{3, "02"}}).show("11", "C310", "LOAD s3,s1");
  d.set({{3, "00"}}).flags("0", "1").show("12", "6302", "SUB s3,02");
  d.show("13", "9115", "JUMP Z,15");
  d.flags("1", "0").show("15", "80D0", "RETURNI DISABLE");  // the flags saved at 05
  d.set({{4, "44"}}).show("06", "0444", "LOAD s4,44").print(notPossible);
  d.set({{5, "55"}}).show("07", "0555", "LOAD s5,55");
  expectDialogue(assembleAndRun("interrupt", "SSSIISSSSSSISSSSSSIX"), d.finish());
}

}  // namespace
