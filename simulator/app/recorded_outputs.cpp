#include "simulator/app/recorded_outputs.h"

#include <exception>
#include <vector>

#include "common/failure/diagnostic_line.h"
#include "common/failure/fatal_error.h"
#include "common/files/shown_name.h"
#include "common/text/joined.h"
#include "simulator/app/source_check.h"
#include "simulator/run/coverage_writer.h"
#include "simulator/run/profile_writer.h"
#include "simulator/run/usage_error.h"

namespace nuvrasim {
namespace {

std::string failureSentence(const nuvra::FatalError& failure) {
  return nuvra::joined(failure.subject(), ": ", nuvra::failureText(failure));
}

// Both outputs name their file on a line of its own: a path that holds a line break would
// break the file in two.
std::string pathInOutput(const std::string& name, Platform& platform) {
  std::string path = platform.absolutePath(name);
  if (path.find_first_of("\n\r") != std::string::npos)
    throw UsageError(
        nuvra::joined(name, ": a name that holds a line break cannot be named in a coverage file or profile"));
  return path;
}

// The routines as the listing's labels and the program's CALLs give them, for a profile
// without a source.
nuvra::SourceMap mapOfListing(const nuvra::ProgramSymbols* symbols, const nuvra::ProgramMemory& words) {
  std::vector<nuvra::SourceRow> rows;
  if (symbols != nullptr)
    for (int address = 0; address < nuvra::kProgramWords; ++address)
      if (!symbols->label(address).empty()) rows.push_back({address, 0, symbols->label(address), false});
  return nuvra::SourceMap(rows, words);
}

}  // namespace

std::optional<ProgramSource> readSource(const RunOptions& options, const std::string& programName,
                                        const nuvra::ProgramMemory& words, Platform& platform) {
  if (!options.readsSource()) return std::nullopt;
  const std::string name = options.sourceName.value_or(sourceBeside(programName));
  if (!options.sourceName && !platform.exists(name)) {
    if (!options.coverageName) return std::nullopt;
    throw UsageError(
        nuvra::joined("--coverage needs the program's source, and there is no ", name, " (name it with --source)"));
  }
  // A source that cannot be read, its line bound included, is refused as a listing is.
  try {
    nuvra::SourceMap map = checkedSourceMap(platform.readText(name), name, programName, words);
    return ProgramSource{name, pathInOutput(name, platform), std::move(map)};
  } catch (nuvra::FatalError& failure) {
    if (failure.subject().empty()) failure.about(nuvra::shownName(name));
    throw UsageError(failureSentence(failure));
  }
}

RecordedOutputs::RecordedOutputs(const RunOptions& options, const std::optional<ProgramSource>& source,
                                 const std::string& programName, const nuvra::ProgramMemory& words,
                                 const nuvra::ProgramSymbols* symbols, Platform& platform)
    : words_(words) {
  if (!options.coverageName && !options.profileName) return;
  byLine_ = source.has_value();
  sourcePath_ = source ? source->path : pathInOutput(programName, platform);
  map_ = source ? source->map : mapOfListing(symbols, words);
  recorder_ = std::make_unique<StepRecorder>();
  if (options.coverageName) coverage_ = platform.createOutput(*options.coverageName);
  if (options.profileName) profile_ = platform.createOutput(*options.profileName);
}

void RecordedOutputs::close() {
  if (!recorder_ || closed_) return;
  closed_ = true;
  recorder_->finish();
  // Each written on its own: one that fails leaves the other whole; the first failure is rethrown.
  std::exception_ptr failure;
  const auto write = [&failure](nuvra::OutputFile* file, const auto& text) {
    if (file == nullptr) return;
    try {
      file->write(text());
      file->close();
    } catch (const nuvra::FatalError&) {
      if (!failure) failure = std::current_exception();
    }
  };
  write(coverage_.get(), [&] { return coverageTracefile(sourcePath_, map_, words_, *recorder_); });
  write(profile_.get(), [&] { return callgrindProfile({sourcePath_, byLine_}, map_, words_, *recorder_); });
  if (failure) std::rethrow_exception(failure);
}

}  // namespace nuvrasim
