#pragma once
// The outputs made from what every step did: the coverage tracefile and the profile. Both are
// created with the run's other outputs, before the first step, counted by one StepRecorder
// while the run goes, and written whole at its end, however it ended.

#include <memory>
#include <optional>
#include <string>

#include "common/files/output_file.h"
#include "processor/listing_symbols.h"
#include "processor/program_loader.h"
#include "processor/source_map.h"
#include "simulator/platform/platform.h"
#include "simulator/run/run_options.h"
#include "simulator/run/step_recorder.h"

namespace nuvrasim {

// The source of the program, checked against its words.
struct ProgramSource {
  std::string name;  // as opened
  std::string path;  // from the root, as the outputs name it
  nuvra::SourceMap map;
};

// The source that coverage and profiles read: the one --source names, or the one beside the
// program. None where neither --coverage, --profile nor --source was given, or for a profile
// alone when no source is beside the program. Throws UsageError for a source that is missing
// (for --coverage or --source), cannot be read, does not assemble or does not give the
// program's words.
std::optional<ProgramSource> readSource(const RunOptions& options, const std::string& programName,
                                        const nuvra::ProgramMemory& words, Platform& platform);

class RecordedOutputs {
 public:
  // Creates the files asked for. `symbols` (may be null) name the routines of a profile
  // without a source.
  RecordedOutputs(const RunOptions& options, const std::optional<ProgramSource>& source, const std::string& programName,
                  const nuvra::ProgramMemory& words, const nuvra::ProgramSymbols* symbols, Platform& platform);

  // The recorder the machine reports to; null where no output needs one.
  StepRecorder* recorder() { return recorder_.get(); }
  // Both outputs written and closed, each on its own and once; throws the first failure.
  void close();

 private:
  const nuvra::ProgramMemory& words_;
  std::unique_ptr<StepRecorder> recorder_;
  std::unique_ptr<nuvra::OutputFile> coverage_;
  std::unique_ptr<nuvra::OutputFile> profile_;
  std::string sourcePath_;  // or the program's path, for a profile by address
  nuvra::SourceMap map_;
  bool byLine_ = false;
  bool closed_ = false;
};

}  // namespace nuvrasim
