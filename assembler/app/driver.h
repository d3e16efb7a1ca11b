#pragma once
// The assembler's entry: banner, command line, opening the source and the fixed sequence of
// passes with their console lines. Returns the exit status (common/failure/exit_status.h); every failure of
// the program's own work is thrown as FatalError for the caller to report.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/passes/assembly.h"
#include "assembler/passes/pass_outcome.h"
#include "assembler/passes/program_encoding.h"
#include "assembler/passes/source_report.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

// `arguments` are the words after the program name.
int runAssembler(const std::vector<std::string>& arguments, Assembly& assembly, Platform& platform);

// What one pass works on; the source stays open from before pass 1 until pass 2 begins.
struct PassContext {
  Assembly& assembly;
  Platform& platform;
  SourceReport& report;  // what passes 1 to 3 print and hold for the diagnostics
  std::unique_ptr<InputFile> source;
  ProgramMemoryText memory{};  // made by the encoding step after pass 3, for the writers of passes 6 and 7
};

using PassRunner = PassOutcome (*)(PassContext&);

// Adapts a pass that only writes files (it reports no source errors) to a row of the sequence:
// one that writes the record, and one that writes the program memory.
template <void (*Writer)(const Assembly&, Platform&)>
PassOutcome runWriter(PassContext& context) {
  Writer(context.assembly, context.platform);
  return PassOutcome::Clean;
}
template <void (*Writer)(const Assembly&, const ProgramMemoryText&, Platform&)>
PassOutcome runMemoryWriter(PassContext& context) {
  Writer(context.assembly, context.memory, context.platform);
  return PassOutcome::Clean;
}

// One announcement line of a pass; when fileSuffix is set, baseName and the suffix follow text.
struct PassLine {
  std::string_view text;
  std::string_view fileSuffix = {};
};

struct PassStep {
  bool emptyLineBefore;
  std::vector<PassLine> announcement;  // none for a step the console does not show
  PassRunner run;
  bool emptyLineAfter;  // printed even when the pass found an error
  bool checksSource;    // passes 1 to 3, which also run after a source error, for the diagnostics
};

// The passes in the order they run.
const std::vector<PassStep>& passSequence();

}  // namespace nuvrasm
