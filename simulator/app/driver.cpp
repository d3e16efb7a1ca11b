#include "simulator/app/driver.h"

#include <exception>
#include <functional>
#include <new>
#include <optional>

#include "common/failure/diagnostic_line.h"
#include "common/failure/fatal_error.h"
#include "common/failure/run_reporting_failures.h"
#include "common/files/input_name.h"
#include "common/files/shown_name.h"
#include "common/text/joined.h"
#include "processor/checked_listing.h"
#include "processor/listing_symbols.h"
#include "processor/program_loader.h"
#include "processor/program_place.h"
#include "simulator/app/recorded_outputs.h"
#include "simulator/run/exit_status.h"
#include "simulator/run/json_trace_writer.h"
#include "simulator/run/output_conflicts.h"
#include "simulator/run/processor_machine.h"
#include "simulator/run/run_end.h"
#include "simulator/run/run_loop.h"
#include "simulator/run/run_options.h"
#include "simulator/run/run_outputs.h"
#include "simulator/run/usage_error.h"
#include "simulator/run/vcd_writer.h"

namespace nuvrasim {
namespace {

using nuvra::FatalError;

constexpr std::string_view kProgramName = "nuvrasim";
constexpr std::string_view kStandardStream = "-";
constexpr std::string_view kTryHelp = "Try 'nuvrasim --help' for more information.";

// A file's failure, named as the diagnostics line names it, for a usage error.
std::string failureSentence(const FatalError& failure) {
  return nuvra::joined(failure.subject(), ": ", nuvra::failureText(failure));
}

// -i values and stimulus files, in command-line order.
PortValues readInputs(const std::vector<InputSource>& sources, Platform& platform) {
  PortValues values;
  for (const InputSource& source : sources) {
    if (const auto* inline_values = std::get_if<InlineValues>(&source)) {
      values.add(inline_values->list);
      continue;
    }
    const std::string& name = std::get<StimulusFile>(source).name;
    const bool standardInput = name == kStandardStream;
    const std::string shown = standardInput ? std::string(nuvra::kStandardInputName) : nuvra::shownName(name);
    try {
      const std::unique_ptr<nuvra::LineReader> lines = platform.openLines(standardInput ? kStandardInputFile : name);
      std::size_t lineNumber = 0;
      while (const std::optional<std::string> line = nuvra::readCountedLine(*lines, lineNumber)) {
        try {
          if (const std::optional<PortValueList> list = parseStimulusLine(*line)) values.add(*list);
        } catch (const StimulusLineError& problem) {
          throw UsageError(nuvra::joined(shown, ":", std::to_string(lineNumber), ": ", problem.text()));
        }
      }
    } catch (FatalError& failure) {
      failure.about(shown);
      throw UsageError(failureSentence(failure));
    }
  }
  return values;
}

struct LoadedProgram {
  std::string name;  // as opened
  nuvra::ProgramMemory memory;
};

// The .coe file as the debugger loads it; a failure that names no file of its own concerns it.
LoadedProgram loadProgram(const std::string& typed, Platform& platform) {
  const nuvra::InputName name =
      nuvra::resolveInputName(typed, ".coe", [&](const std::string& n) { return platform.exists(n); });
  try {
    const std::unique_ptr<nuvra::LineReader> file = platform.openLines(name.opened);
    return {name.opened, nuvra::loadProgram(*file)};
  } catch (FatalError& failure) {
    if (failure.subject().empty()) failure.about(name.opened);
    throw;
  }
}

struct Listing {
  std::string name;
  std::optional<nuvra::ProgramSymbols> symbols;  // none where there is no listing
};

Listing readListing(const RunOptions& options, const LoadedProgram& program, Platform& platform) {
  Listing listing{options.logName.value_or(nuvra::listingBeside(program.name)), std::nullopt};
  if (options.noLog || (!options.logName && !platform.exists(listing.name))) return listing;
  try {
    listing.symbols = nuvra::readCheckedListing([&] { return platform.openLines(listing.name); }, listing.name,
                                                program.name, program.memory);
  } catch (const nuvra::ListingProblem& problem) {
    throw UsageError(problem.text());
  }
  return listing;
}

RunPlan planOf(const RunOptions& options, const Listing& listing) {
  RunPlan plan;
  plan.untilOutput = options.untilOutput;
  plan.maxSteps = options.maxSteps;
  plan.interrupts = options.interrupts;
  plan.interruptEvery = options.interruptEvery;
  plan.stopOnWarning = options.stopOnWarning;
  for (const std::string& place : options.breaks) {
    const auto refuse = [&](std::string_view problem) {
      throw UsageError(nuvra::joined("--break '", place, "': ", problem));
    };
    if (options.noLog && !nuvra::addressOfDigits(place))
      refuse(nuvra::joined("the label '", place, "' needs a listing, and --no-log was given"));
    const nuvra::ResolvedPlace resolved =
        nuvra::resolvePlace(place, listing.symbols ? &*listing.symbols : nullptr, listing.name);
    if (!resolved.address) refuse(resolved.problem);
    plan.breaks.set(static_cast<std::size_t>(*resolved.address));
  }
  return plan;
}

// An output as the run writes it: asked for as "-", or a name of a file of its own (which may
// be the one behind standard output or standard error).
struct OutputRequest {
  std::string name;
  StandardStream stream = StandardStream::None;
};

std::optional<OutputRequest> requestFor(const std::optional<std::string>& name, Platform& platform) {
  if (!name) return std::nullopt;
  if (*name == kStandardStream) return OutputRequest{*name, StandardStream::Output};
  return OutputRequest{*name, platform.standardStreamBehind(*name)};
}

struct OutputRequests {
  std::optional<OutputRequest> trace;
  std::optional<OutputRequest> vcd;
};

// The outputs asked for, refused where one would write over another or over what the run read.
OutputRequests requestsFor(const RunOptions& options, const LoadedProgram& program, const Listing& listing,
                           const std::optional<ProgramSource>& source, Platform& platform) {
  OutputRequests requests{requestFor(options.traceName, platform), requestFor(options.vcdName, platform)};
  std::vector<NamedFile> outputs;
  const auto add = [&](std::string_view role, const std::optional<OutputRequest>& request) {
    if (!request) return;
    outputs.push_back({role, request->name,
                       request->stream == StandardStream::Output ? std::optional(kStandardOutputIdentity)
                                                                 : platform.identityOf(request->name)});
  };
  add("--trace", requests.trace);
  add("--vcd", requests.vcd);
  add("--coverage", requestFor(options.coverageName, platform));
  add("--profile", requestFor(options.profileName, platform));
  std::vector<NamedFile> inputs{{"the program", program.name, platform.identityOf(program.name)}};
  if (listing.symbols) inputs.push_back({"the listing", listing.name, platform.identityOf(listing.name)});
  if (source) inputs.push_back({"the source", source->name, platform.identityOf(source->name)});
  for (const InputSource& input : options.inputs)
    if (const auto* file = std::get_if<StimulusFile>(&input); file != nullptr && file->name != kStandardStream)
      inputs.push_back({"--inputs", file->name, platform.identityOf(file->name)});
  refuseSharedFiles(outputs, inputs);
  return requests;
}

// Where the trace and the waveform go: a file replaced whole, or standard output.
struct OutputPlace {
  std::unique_ptr<nuvra::OutputFile> file;  // none for standard output
  nuvra::OutputFile* sink = nullptr;
};

OutputPlace placeFor(const std::optional<OutputRequest>& request, Platform& platform) {
  OutputPlace place;
  if (!request) return place;
  if (request->stream == StandardStream::Output) {
    place.sink = &platform.standardOutput();
  } else {
    place.file = platform.createOutput(request->name);
    place.sink = place.file.get();
  }
  return place;
}

bool isOn(const std::optional<OutputRequest>& request, StandardStream stream) {
  return request && request->stream == stream;
}

// One run with its outputs: the writers it has, ended and closed however the run ends. Every
// output is created here, before the first step, so that a name that cannot be written fails
// before anything runs.
class RunWithOutputs {
 public:
  RunWithOutputs(const OutputRequests& requests, const Listing& listing, Platform& platform)
      : platform_(platform),
        trace_(placeFor(requests.trace, platform)),
        vcd_(placeFor(requests.vcd, platform)),
        portLinesShown_(!isOn(requests.trace, StandardStream::Output) && !isOn(requests.vcd, StandardStream::Output)),
        sharesStandardError_(isOn(requests.trace, StandardStream::Error) || isOn(requests.vcd, StandardStream::Error)),
        symbols_(listing.symbols ? &*listing.symbols : nullptr) {
    if (trace_.sink != nullptr) traceWriter_.emplace(*trace_.sink);
    if (vcd_.sink != nullptr) {
      vcdWriter_.emplace(*vcd_.sink);
      vcdWriter_->start();
    }
  }

  RunEnd run(ProcessorMachine& machine, const RunPlan& plan, PortValues& inputs, OutputChecks& checks) {
    const DiagnosticWriter diagnostics = [this](std::string_view line) {
      // An output on standard error, or one in place of the port lines, keeps the order of the
      // steps: its steps so far go before the line.
      if (sharesStandardError_ || !portLinesShown_) flushWriters();
      platform_.writeDiagnostic(line);
    };
    nuvra::OutputFile* console = portLinesShown_ ? &platform_.standardOutput() : nullptr;
    if (!traceWriter_ && !vcdWriter_) {
      PortLineOutput output(*console, diagnostics);
      CheckedOutput checked(output, checks);
      return runThrough(machine, plan, inputs, checked);
    }
    StepOutput output(console, traceWriter_ ? &*traceWriter_ : nullptr, vcdWriter_ ? &*vcdWriter_ : nullptr, symbols_,
                      diagnostics);
    CheckedOutput checked(output, checks);
    return runThrough(machine, plan, inputs, checked);
  }

  // The writers' last bytes, and the files closed, so that each name shows its complete file.
  // Each output is ended on its own, once: one that fails leaves the other written, and the
  // first failure is rethrown.
  void close() {
    if (closed_) return;
    closed_ = true;
    std::exception_ptr failure;
    const auto end = [&failure](auto& writer, OutputPlace& place) {
      try {
        if (writer) writer->finish();
        if (place.file) place.file->close();
      } catch (const FatalError&) {
        if (!failure) failure = std::current_exception();
      }
    };
    end(traceWriter_, trace_);
    end(vcdWriter_, vcd_);
    if (failure) std::rethrow_exception(failure);
  }

  bool portLinesShown() const { return portLinesShown_; }

 private:
  template <class Output>
  static void finishAfterFailure(Output& output) {
    try {
      output.finish();
    } catch (const FatalError&) {
      // The failure that ended the run is the one to report.
    }
  }

  // The port lines collected go out however the run ends, before its last line; after a
  // failure, a second one of the output is not the one to report.
  template <class Output>
  static RunEnd runThrough(ProcessorMachine& machine, const RunPlan& plan, PortValues& inputs, Output& output) {
    RunEnd end;
    try {
      end = runProgram(machine, plan, inputs, output);
    } catch (...) {
      finishAfterFailure(output);
      throw;
    }
    if (end.reason == StopReason::Failed) {
      finishAfterFailure(output);
      return end;
    }
    // Port lines that cannot be written end the run as any failed write does.
    try {
      output.finish();
    } catch (const FatalError&) {
      end.reason = StopReason::Failed;
      end.failure = std::current_exception();
    }
    return end;
  }

  void flushWriters() {
    if (traceWriter_) traceWriter_->flush();
    if (vcdWriter_) vcdWriter_->flush();
  }

  Platform& platform_;
  OutputPlace trace_;
  OutputPlace vcd_;
  bool portLinesShown_;
  bool sharesStandardError_;
  bool closed_ = false;
  const nuvra::ProgramSymbols* symbols_;
  std::optional<JsonTraceWriter> traceWriter_;
  std::optional<VcdWriter> vcdWriter_;
};

// The failed expectations, each a line on standard error; whether any failed.
bool reportExpectations(const RunOptions& options, const OutputChecks& checks, const ProcessorMachine& machine,
                        Platform& platform) {
  StepRecord record;
  machine.describe(record);
  const EndState state{record.registers, record.carry, record.zero, record.interruptEnabled};
  std::vector<std::string> lines = checks.failures();
  for (std::string& line : stateFailures(options.expectedState, state)) lines.push_back(std::move(line));
  for (const std::string& line : lines) platform.writeDiagnostic(nuvra::joined(kProgramName, ": ", line));
  return !lines.empty();
}

void reportFailure(const FatalError& failure, Platform& platform) {
  platform.writeDiagnostic(nuvra::failureLine(kProgramName, failure.subject(), nuvra::failureText(failure)));
}

// A run that a failure ended: what ran is still written, the failure reported, and then the
// expectations checked as for any run whose steps ran.
int endFailedRun(const RunEnd& end, RunWithOutputs& outputs, RecordedOutputs& recorded, const std::string& programName,
                 const std::function<bool()>& checkExpectations, Platform& platform) {
  try {
    std::rethrow_exception(end.failure);
  } catch (FatalError& failure) {
    // A word that cannot run is the program file's fault.
    if (failure.kind() == nuvra::FailureKind::OutOfLimits && failure.subject().empty()) failure.about(programName);
    // The failure that ended the run is the one to report.
    try {
      outputs.close();
    } catch (const FatalError&) {
    }
    try {
      recorded.close();
    } catch (const FatalError&) {
    }
    reportFailure(failure, platform);
  }
  if (end.steps > 0) checkExpectations();
  return exit_status::kFailure;
}

int run(const RunOptions& options, Platform& platform) {
  PortValues inputs = readInputs(options.inputs, platform);
  for (const PortValueList& held : options.holds) inputs.hold(held.port, held.values.front());
  const LoadedProgram program = loadProgram(options.programName, platform);
  const Listing listing = readListing(options, program, platform);
  const RunPlan plan = planOf(options, listing);
  const std::optional<ProgramSource> source = readSource(options, program.name, program.memory, platform);

  RunWithOutputs outputs(requestsFor(options, program, listing, source, platform), listing, platform);
  RecordedOutputs recorded(options, source, program.name, program.memory, listing.symbols ? &*listing.symbols : nullptr,
                           platform);
  ProcessorMachine machine(program.memory, plan.breaks);
  machine.record(recorded.recorder());
  OutputChecks checks(options.expectedOutputs);
  RunEnd end = outputs.run(machine, plan, inputs, checks);
  const auto checkExpectations = [&] { return reportExpectations(options, checks, machine, platform); };
  if (end.reason != StopReason::Failed) {
    // An output whose last bytes cannot be written fails the run as a write during it does.
    try {
      outputs.close();
      recorded.close();
    } catch (const FatalError&) {
      end.reason = StopReason::Failed;
      end.failure = std::current_exception();
    }
  }
  if (end.reason == StopReason::Failed)
    return endFailedRun(end, outputs, recorded, program.name, checkExpectations, platform);

  const std::string_view label = listing.symbols ? std::string_view(listing.symbols->label(end.nextAddress)) : "";
  const std::string line = stoppedLine(end, end.reason == StopReason::Break ? label : "");
  if (outputs.portLinesShown())
    platform.standardOutput().write(line);
  else
    platform.writeDiagnostic(std::string_view(line).substr(0, line.size() - 1));
  if (options.stats)
    platform.writeDiagnostic(nuvra::joined(kProgramName, ": ", statsText(end, options.clockText, options.clockMHz)));
  const bool expectationFailed = end.steps > 0 && checkExpectations();
  return exitStatusOf(end, plan.stopAsked(), expectationFailed);
}

int runCommand(const std::vector<std::string>& arguments, Platform& platform) {
  const Command command = parseCommandLine(arguments);
  switch (command.kind) {
    case Command::Kind::Help:
      platform.standardOutput().write(helpText());
      return exit_status::kSuccess;
    case Command::Kind::Version:
      platform.standardOutput().write(versionText());
      return exit_status::kSuccess;
    case Command::Kind::Run:
      break;
  }
  return run(command.options, platform);
}

}  // namespace

int runSimulator(const std::vector<std::string>& arguments, Platform& platform) {
  const auto failureLine = [&](const FatalError& failure) {
    reportFailure(failure, platform);
    return exit_status::kFailure;
  };
  // An exception that is no failure of the system is a fault of the program: said as such.
  const auto internalError = [&](std::string_view what) {
    platform.writeDiagnostic(nuvra::joined(kProgramName, ": internal error: ", what));
    return exit_status::kFailure;
  };
  return nuvra::runReportingFailures(
      [&] {
        try {
          return runCommand(arguments, platform);
        } catch (const UsageError& error) {
          platform.writeDiagnostic(nuvra::joined(kProgramName, ": ", error.text()));
          if (error.pointsToHelp()) platform.writeDiagnostic(kTryHelp);
          return exit_status::kUsage;
        }
      },
      failureLine, internalError);
}

}  // namespace nuvrasim
