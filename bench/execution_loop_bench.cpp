// The execution loop in Continuous mode with the console discarded, in steps per second
// (items_per_second). The program is the long-run loop of make_sources.py with fewer outer
// passes: nested counting loops around a call of a ten-step routine, ending in an OUTPUT.
// For scale, the same program also runs on a plain numeric interpreter written here.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "debugger/app/execution_loop.h"
#include "debugger/platform/platform.h"
#include "processor/digit_lookup.h"
#include "processor/machine_state.h"
#include "processor/program_loader.h"

namespace {

using nuvra::InstructionWord;

constexpr int kOuterPasses = 4;
// Every step from the first LOAD up to and including the OUTPUT; the loop starts in
// Continuous mode here, so each of them runs unshown.
constexpr std::int64_t kStepsPerRun = 1 + kOuterPasses * 852'739LL + 1;

// The words the assembler makes of the long-run program (outer count 04).
constexpr std::array<const char*, 24> kProgramWords = {
    "0004",  // 00 start:  LOAD s0, 04
    "0100",  // 01 outer:  LOAD s1, 00
    "0200",  // 02 middle: LOAD s2, 00
    "830C",  // 03 inner:  CALL work
    "6201",  // 04         SUB s2, 01
    "9503",  // 05         JUMP NZ, inner
    "6101",  // 06         SUB s1, 01
    "9502",  // 07         JUMP NZ, middle
    "6001",  // 08         SUB s0, 01
    "9501",  // 09         JUMP NZ, outer
    "E901",  // 0A         OUTPUT s9, 01
    "810B",  // 0B done:   JUMP done
    "C320",  // 0C work:   LOAD s3, s2
    "C434",  // 0D         ADD s4, s3
    "5500",  // 0E         ADDCY s5, 00
    "C643",  // 0F         XOR s6, s4
    "167F",  // 10         AND s6, 7F
    "D502",  // 11         RL s5
    "C866",  // 12         SUB s8, s6
    "9916",  // 13         JUMP C, borrow
    "4901",  // 14         ADD s9, 01
    "8080",  // 15         RETURN
    "C983",  // 16 borrow: XOR s9, s8
    "8080",  // 17         RETURN
};

nuvra::ProgramMemory longRunProgram() {
  nuvra::ProgramMemory memory;
  memory.fill(InstructionWord::from("0000"));
  for (std::size_t i = 0; i < kProgramWords.size(); ++i) memory[i] = InstructionWord::from(kProgramWords[i]);
  return memory;
}

// Console output goes nowhere; no key ever comes, and the wait after the port step finds the
// input ended, which ends the loop. With the hint, a glance costs what it costs on the real
// keyboard while no key arrives; without it, every glance asks pollKey.
class DiscardingPlatform : public nuvradbg::Platform {
 public:
  explicit DiscardingPlatform(bool keyHint) {
    if (keyHint) useKeyHint(noKey_);
  }
  void write(std::string_view text) override { written_ += text.size(); }
  void writeDiagnostic(std::string_view) override {}
  std::optional<std::string> waitKey() override { return std::nullopt; }
  std::optional<std::string> pollKey() override { return std::nullopt; }
  std::optional<std::string> readReply() override { return std::nullopt; }
  bool exists(const std::string&) override { return false; }
  std::unique_ptr<nuvra::LineReader> openProgram(const std::string&) override {
    throw std::logic_error("no files here");
  }
  std::size_t written() const { return written_; }

 private:
  static inline nuvradbg::KeyHint noKey_{0};
  std::size_t written_ = 0;
};

std::array<std::uint8_t, 16> numericRegistersAfterRun();

void runContinuous(benchmark::State& bench, bool keyHint) {
  const nuvra::ProgramMemory memory = longRunProgram();
  DiscardingPlatform platform(keyHint);
  for (auto _ : bench) {
    nuvra::MachineState state;
    state.runMode = nuvra::RunMode::Continuous;
    nuvradbg::runExecutionLoop(memory, state, platform);
    benchmark::DoNotOptimize(state.registers);
  }
  // The loop must have computed what the plain interpreter computes.
  nuvra::MachineState check;
  check.runMode = nuvra::RunMode::Continuous;
  nuvradbg::runExecutionLoop(memory, check, platform);
  const auto expected = numericRegistersAfterRun();
  for (int i = 0; i < 16; ++i)
    if (nuvra::lookup::byteValue(check.registers[i]) != expected[i])
      bench.SkipWithError("registers differ from the reference");
  bench.SetItemsProcessed(bench.iterations() * kStepsPerRun);
  bench.counters["console_bytes_per_run"] =
      static_cast<double>(platform.written()) / static_cast<double>(bench.iterations());
}

void BM_ContinuousLoop(benchmark::State& bench) { runContinuous(bench, true); }
void BM_ContinuousLoopWithoutKeyHint(benchmark::State& bench) { runContinuous(bench, false); }

// The yardstick: a plain interpreter of the same program, decoded once, numeric registers and
// flags, only the operations this program uses. Not part of the debugger.
enum class NumericOp : std::uint8_t {
  Load,
  LoadReg,
  Add,
  AddReg,
  AddCarry,
  Sub,
  SubReg,
  And,
  XorReg,
  Rl,
  Call,
  Ret,
  JumpNZ,
  JumpC,
  Output
};
struct NumericWord {
  NumericOp op;
  std::uint8_t x, y, k;
};

std::array<NumericWord, 256> decodeNumeric() {
  std::array<NumericWord, 256> program{};
  const auto field = [](const char* w, int i) { return static_cast<std::uint8_t>(nuvra::digitValue(w[i])); };
  for (std::size_t a = 0; a < kProgramWords.size(); ++a) {
    const char* w = kProgramWords[a];
    const std::uint8_t x = field(w, 1), y = field(w, 2), k = static_cast<std::uint8_t>(16 * y + field(w, 3));
    NumericOp op = NumericOp::Output;
    switch (w[0]) {
      case '0':
        op = NumericOp::Load;
        break;
      case '1':
        op = NumericOp::And;
        break;
      case '4':
        op = NumericOp::Add;
        break;
      case '5':
        op = NumericOp::AddCarry;
        break;
      case '6':
        op = NumericOp::Sub;
        break;
      case '8':
        op = w[1] == '3' ? NumericOp::Call : NumericOp::Ret;
        break;
      case '9':
        op = w[1] == '5' ? NumericOp::JumpNZ : NumericOp::JumpC;
        break;
      case 'C':
        op = w[3] == '0'   ? NumericOp::LoadReg
             : w[3] == '4' ? NumericOp::AddReg
             : w[3] == '6' ? NumericOp::SubReg
                           : NumericOp::XorReg;
        break;
      case 'D':
        op = NumericOp::Rl;
        break;
      default:
        break;
    }
    program[a] = {op, x, y, k};
  }
  return program;
}

std::int64_t runNumeric(const std::array<NumericWord, 256>& program, std::array<std::uint8_t, 16>& r) {
  std::array<int, 16> stack{};
  int sp = 0, pc = 0;
  bool carry = false, zero = false;
  std::int64_t steps = 0;
  const auto setFlags = [&](int result, bool c) {
    carry = c;
    zero = (result & 0xFF) == 0;
    return static_cast<std::uint8_t>(result);
  };
  for (;;) {
    const NumericWord& w = program[pc];
    ++steps;
    int next = pc + 1;
    switch (w.op) {
      case NumericOp::Load:
        r[w.x] = w.k;
        break;
      case NumericOp::LoadReg:
        r[w.x] = r[w.y];
        break;
      case NumericOp::Add: {
        const int s = r[w.x] + w.k;
        r[w.x] = setFlags(s, s > 255);
        break;
      }
      case NumericOp::AddReg: {
        const int s = r[w.x] + r[w.y];
        r[w.x] = setFlags(s, s > 255);
        break;
      }
      case NumericOp::AddCarry: {
        const int s = r[w.x] + w.k + carry;
        r[w.x] = setFlags(s, s > 255);
        break;
      }
      case NumericOp::Sub: {
        const int d = r[w.x] - w.k;
        r[w.x] = setFlags(d, d < 0);
        break;
      }
      case NumericOp::SubReg: {
        const int d = r[w.x] - r[w.y];
        r[w.x] = setFlags(d, d < 0);
        break;
      }
      case NumericOp::And:
        r[w.x] = setFlags(r[w.x] & w.k, false);
        break;
      case NumericOp::XorReg:
        r[w.x] = setFlags(r[w.x] ^ r[w.y], false);
        break;
      case NumericOp::Rl: {
        const int v = r[w.x];
        r[w.x] = setFlags((v << 1) | (v >> 7), v >> 7);
        break;
      }
      case NumericOp::Call:
        stack[sp] = next;
        sp = (sp + 1) & 15;
        next = w.k;
        break;
      case NumericOp::Ret:
        sp = (sp - 1) & 15;
        next = stack[sp];
        break;
      case NumericOp::JumpNZ:
        if (!zero) next = w.k;
        break;
      case NumericOp::JumpC:
        if (carry) next = w.k;
        break;
      case NumericOp::Output:
        return steps;
    }
    pc = next & 0xFF;
  }
}

std::array<std::uint8_t, 16> numericRegistersAfterRun() {
  std::array<std::uint8_t, 16> registers{};
  runNumeric(decodeNumeric(), registers);
  return registers;
}

void BM_NumericReferenceInterpreter(benchmark::State& bench) {
  const auto program = decodeNumeric();
  std::int64_t steps = 0;
  for (auto _ : bench) {
    std::array<std::uint8_t, 16> registers{};
    steps += runNumeric(program, registers);
    benchmark::DoNotOptimize(registers);
  }
  if (steps != bench.iterations() * kStepsPerRun) bench.SkipWithError("reference ran a different number of steps");
  bench.SetItemsProcessed(steps);
}

}  // namespace

BENCHMARK(BM_ContinuousLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContinuousLoopWithoutKeyHint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumericReferenceInterpreter)->Unit(benchmark::kMillisecond);
