#pragma once
// A run's profile in the callgrind format, for callgrind_annotate and KCachegrind: events
// Steps and Cycles, one function per routine, self costs by source line (or, without a source,
// by address: "positions: instr"), and each call with its count and inclusive costs at the line
// that made it, to the first line of its routine:
//
//   # callgrind format
//   version: 1
//   creator: nuvrasim 1.00
//   positions: line
//   events: Steps Cycles
//   fl=/abs/prog.nvx
//   fn=main
//   12 40 80                 self costs of line 12
//   cfn=delay
//   calls=4 30               four calls to delay, whose first line is 30
//   14 200 400               made at line 14, with all they ran until they returned
//   totals: 1000 2001
//
// An interrupt is a call to `interrupt` from the line of the step after which it came.

#include <string>
#include <string_view>

#include "processor/program_loader.h"
#include "processor/source_map.h"
#include "simulator/run/step_recorder.h"

namespace nuvrasim {

struct ProfilePlaces {
  std::string_view file;  // the source, or the program where there is none
  bool byLine = true;     // false: by address
};

std::string callgrindProfile(const ProfilePlaces& places, const nuvra::SourceMap& map,
                             const nuvra::ProgramMemory& words, const StepRecorder& recorder);

}  // namespace nuvrasim
