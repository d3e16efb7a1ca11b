// The keyword hint an unrecognised row gets, in process: for a word as long as a line may be,
// and for the usual slip of two letters swapped.

#include <string>

#include <benchmark/benchmark.h>

#include "assembler/passes/source_hints.h"
#include "common/text/line_bound.h"

namespace {

void BM_KeywordHintForAWordAsLongAsALine(benchmark::State& state) {
  const std::string line(nuvra::kLineBound, 'L');
  for (auto _ : state) benchmark::DoNotOptimize(nuvrasm::keywordHint(line));
}
BENCHMARK(BM_KeywordHintForAWordAsLongAsALine)->Unit(benchmark::kMicrosecond);

void BM_KeywordHintForSwappedLetters(benchmark::State& state) {
  const std::string line = "CONSTNAT max, 05 ; the limit";
  for (auto _ : state) benchmark::DoNotOptimize(nuvrasm::keywordHint(line));
}
BENCHMARK(BM_KeywordHintForSwappedLetters)->Unit(benchmark::kMicrosecond);

}  // namespace
