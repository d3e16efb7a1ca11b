#pragma once
// A run's coverage of its source as an lcov tracefile, laid out as lcov's geninfo writes one,
// for genhtml, `lcov --summary` and `lcov -a`:
//
//   TN:                      the test name, empty
//   SF:/abs/prog.nvx         the source
//   FN:LINE,NAME             each routine at the line of its first instruction, by line
//   FNDA:COUNT,NAME          the CALLs and interrupts into it; the routine at 00 counts the start
//   FNF:, FNH:               routines, routines entered (only where there are routines)
//   BRDA:LINE,0,0,TAKEN      each conditional JUMP, CALL and RETURN: taken, then not taken,
//   BRDA:LINE,0,1,NOT_TAKEN  "-" for both where the line never ran
//   BRF:, BRH:               branches, branches taken at least once (only where there are any)
//   DA:LINE,COUNT            each line that holds an instruction, the times it ran
//   LF:, LH:                 such lines, lines that ran
//   end_of_record

#include <string>
#include <string_view>

#include "processor/program_loader.h"
#include "processor/source_map.h"
#include "simulator/run/step_recorder.h"

namespace nuvrasim {

std::string coverageTracefile(std::string_view sourcePath, const nuvra::SourceMap& map,
                              const nuvra::ProgramMemory& words, const StepRecorder& recorder);

}  // namespace nuvrasim
