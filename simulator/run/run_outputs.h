#pragma once
// What a run writes while it goes: the port lines ("STEP OUTPUT PORT VALUE", "STEP INPUT PORT
// VALUE") on standard output unless the trace takes its place, the trace and the waveform
// where asked for, and each warning as one line "nuvrasim: step N: warning: TEXT" for standard
// error. Without a trace or a waveform only port steps reach the outputs, so the run pays
// nothing for them. The port lines collected go out before each warning line, so that a log of
// both streams keeps the order of events.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "processor/listing_symbols.h"
#include "simulator/run/collected_output.h"
#include "simulator/run/expectations.h"
#include "simulator/run/json_trace_writer.h"
#include "simulator/run/run_loop.h"
#include "simulator/run/vcd_writer.h"

namespace nuvrasim {

// "12 OUTPUT 01 2A" and its line feed.
void appendPortLine(std::string& out, std::uint64_t step, const PortStep& port);

// "nuvrasim: step 12: warning: Stack has rolled under"
std::string warningLine(std::uint64_t step, std::string_view text);

using DiagnosticWriter = std::function<void(std::string_view line)>;

// Port lines and warnings only.
class PortLineOutput {
 public:
  static constexpr bool kEveryStep = false;
  PortLineOutput(nuvra::OutputFile& console, DiagnosticWriter diagnostics)
      : console_(console), diagnostics_(std::move(diagnostics)) {}

  template <class Machine>
  void step(const Machine&, const StepFacts& facts) {
    appendPortLine(console_.text(), facts.step, facts.port);
    console_.handOverWhenFull();
  }
  void warning(std::uint64_t step, std::string_view text) {
    console_.handOver();
    diagnostics_(warningLine(step, text));
  }
  void finish() { console_.handOver(); }

 private:
  CollectedOutput console_;
  DiagnosticWriter diagnostics_;
};

// Every step, to whichever of the port lines, the trace and the waveform the run has.
class StepOutput {
 public:
  static constexpr bool kEveryStep = true;
  // Each writer may be null; `symbols` too, where there is no listing.
  StepOutput(nuvra::OutputFile* console, JsonTraceWriter* trace, VcdWriter* vcd, const nuvra::ProgramSymbols* symbols,
             DiagnosticWriter diagnostics)
      : portLines_(console != nullptr ? std::make_unique<CollectedOutput>(*console) : nullptr),
        trace_(trace),
        vcd_(vcd),
        symbols_(symbols),
        diagnostics_(std::move(diagnostics)) {}

  // Machine::describe(StepRecord&) fills in the word, its text, the registers and the flags.
  template <class Machine>
  void step(const Machine& machine, const StepFacts& facts) {
    if (portLines_ && facts.port.direction != PortDirection::None) {
      appendPortLine(portLines_->text(), facts.step, facts.port);
      portLines_->handOverWhenFull();
    }
    if (trace_ == nullptr && vcd_ == nullptr) return;
    StepRecord record;
    record.step = facts.step;
    record.address = facts.address;
    record.direction = facts.port.direction;
    record.port = facts.port.port;
    record.value = facts.port.value;
    record.afterInterrupt = facts.afterInterrupt;
    if (symbols_ != nullptr) record.label = symbols_->label(facts.address);
    machine.describe(record);
    if (trace_ != nullptr) trace_->step(record);
    if (vcd_ != nullptr) vcd_->step(record);
  }
  void warning(std::uint64_t step, std::string_view text) {
    if (portLines_) portLines_->handOver();
    diagnostics_(warningLine(step, text));
  }
  void finish() {
    if (portLines_) portLines_->handOver();
  }

 private:
  std::unique_ptr<CollectedOutput> portLines_;
  JsonTraceWriter* trace_;
  VcdWriter* vcd_;
  const nuvra::ProgramSymbols* symbols_;
  DiagnosticWriter diagnostics_;
};

// Another output with the run's OUTPUTs also handed to the expectations on their ports.
template <class Inner>
class CheckedOutput {
 public:
  static constexpr bool kEveryStep = Inner::kEveryStep;
  CheckedOutput(Inner& inner, OutputChecks& checks) : inner_(inner), checks_(checks) {}

  template <class Machine>
  void step(const Machine& machine, const StepFacts& facts) {
    if (facts.port.direction == PortDirection::Out) checks_.record(facts.step, facts.port.port, facts.port.value);
    inner_.step(machine, facts);
  }
  void warning(std::uint64_t step, std::string_view text) { inner_.warning(step, text); }
  void finish() { inner_.finish(); }

 private:
  Inner& inner_;
  OutputChecks& checks_;
};

}  // namespace nuvrasim
