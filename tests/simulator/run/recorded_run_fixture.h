#pragma once
// Two small programs with their source rows and a run of each as the machine reports it, for
// the coverage and profile writers.
//
// The first: a routine `sub` called conditionally, conditional jumps and returns, one of
// them on a line that never runs:
//   line 2   00 0000  start: LOAD s0,00
//   line 3   01 9704  loop:  CALL NZ,sub
//   line 4   02 9106         JUMP Z,never
//   line 5   03 8101         JUMP loop
//   line 6   04 9880  sub:   RETURN C
//   line 7   05 8080         RETURN
//   line 8   06 9906  never: JUMP C,never
// run: 00; 01, the call taken; 04, the return taken; 02 not taken; 03; 01 not taken; 02 not
// taken.
//
// The second: no label at all, and an interrupt routine at FF:
//   line 1   00 0000  LOAD s0,00
//   line 3   FF 80F0  RETURNI ENABLE
// run: 00, an interrupt after it, FF.

#include <initializer_list>
#include <utility>
#include <vector>

#include "processor/machine_state.h"
#include "processor/source_map.h"
#include "simulator/run/step_recorder.h"

namespace nuvrasim::testing {

struct RecordedRun {
  nuvra::ProgramMemory words{};
  nuvra::SourceMap map;
  StepRecorder recorder;
};

inline void fill(RecordedRun& run, std::initializer_list<std::pair<nuvra::SourceRow, const char*>> rows) {
  for (auto& word : run.words) word = nuvra::InstructionWord::from("0000");
  std::vector<nuvra::SourceRow> sourceRows;
  for (const auto& [row, word] : rows) {
    sourceRows.push_back(row);
    run.words[row.address] = nuvra::InstructionWord::from(word);
  }
  run.map = nuvra::SourceMap(sourceRows, run.words);
}

inline void callingRun(RecordedRun& run) {
  fill(run, {{{0x00, 2, "start", true}, "0000"},
             {{0x01, 3, "loop", true}, "9704"},
             {{0x02, 4, "", true}, "9106"},
             {{0x03, 5, "", true}, "8101"},
             {{0x04, 6, "sub", true}, "9880"},
             {{0x05, 7, "", true}, "8080"},
             {{0x06, 8, "never", true}, "9906"}});
  StepRecorder& r = run.recorder;
  r.step(0x00, false, StackMove::None);
  r.step(0x01, true, StackMove::Push);
  r.step(0x04, true, StackMove::Pop);
  r.step(0x02, false, StackMove::None);
  r.step(0x03, true, StackMove::None);
  r.step(0x01, false, StackMove::None);
  r.step(0x02, false, StackMove::None);
  r.finish();
}

inline void interruptedRun(RecordedRun& run) {
  fill(run, {{{0x00, 1, "", true}, "0000"}, {{0xFF, 3, "", true}, "80F0"}});
  StepRecorder& r = run.recorder;
  r.step(0x00, false, StackMove::None);
  r.interruptTaken(0x00);
  r.step(0xFF, true, StackMove::Pop);
  r.finish();
}

}  // namespace nuvrasim::testing
