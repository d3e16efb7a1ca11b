// The debug session's continuous run, as a debug adapter drives it in slices, in steps per
// second (items_per_second): an endless loop around a call of a short routine, with no
// breakpoint and with one that is never reached. For scale, the processor's plain steps
// (execute, advance) on the same program.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "assembler/in_memory/assemble_source.h"
#include "processor/debug_session.h"

namespace {

constexpr const char* kProgram =
    "start:  LOAD s0, 00\n"
    "loop:   ADD s0, 01\n"
    "        CALL work\n"
    "        JUMP loop\n"
    "work:   LOAD s1, s0\n"
    "        XOR s1, 5A\n"
    "        SL0 s1\n"
    "        RETURN\n"
    "never:  JUMP never\n";

constexpr std::uint64_t kSlice = 50000;

const nuvrasm::AssembledSource& program() {
  static const nuvrasm::AssembledSource assembled = nuvrasm::assembleSource(kProgram);
  return assembled;
}

void sessionSlices(benchmark::State& state, bool breakpoint) {
  nuvra::DebugSession session(program().words, program().sourceMap);
  if (breakpoint) session.setBreakpoint(0x08, true);
  session.start(nuvra::Motion::Continue);
  for (auto _ : state) benchmark::DoNotOptimize(session.run(kSlice));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSlice));
}

void BM_SessionContinuous(benchmark::State& state) { sessionSlices(state, false); }
void BM_SessionContinuousWithBreakpoint(benchmark::State& state) { sessionSlices(state, true); }

void BM_ProcessorPlainSteps(benchmark::State& state) {
  nuvra::Processor processor(program().words);
  for (auto _ : state) {
    for (std::uint64_t i = 0; i < kSlice; ++i) {
      benchmark::DoNotOptimize(processor.execute());
      benchmark::DoNotOptimize(processor.advance());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSlice));
}

BENCHMARK(BM_SessionContinuous);
BENCHMARK(BM_SessionContinuousWithBreakpoint);
BENCHMARK(BM_ProcessorPlainSteps);

}  // namespace
