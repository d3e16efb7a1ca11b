#pragma once
// The assembler in memory, for front ends that need a program's words and its source map
// without the files (nuvrasim, the page, a debug adapter, an editor's language server): source
// text in; the 256 words, the source map and the diagnostics out. Passes 1 to 3 run exactly as
// in nuvrasm, so the diagnostics are its standard-error lines about the source; no console is
// printed and no file is read or written.
//
//   const AssembledSource result = assembleSource(text, "prog.nvx");
//   if (result.clean()) run(result.words);               // the words the .coe would hold
//   for (const SourceDiagnostic& d : result.diagnostics)  // errors, warnings and their notes
//     mark(d.line, d.kind, d.text);
//
// What is no fault of the source (a line beyond the 1 MiB bound) throws FatalError as in
// nuvrasm.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/passes/assembly.h"
#include "assembler/passes/source_report.h"
#include "assembler/platform/platform.h"
#include "processor/program_loader.h"
#include "processor/source_map.h"

namespace nuvrasm {

// One line of the diagnostics about the source: an error, a warning, or a note that explains
// the error or warning before it. In line order, at most SourceReport::kMaxErrors errors.
struct SourceDiagnostic {
  std::size_t line = 0;  // counted from 1 as an editor counts it
  DiagnosticKind kind = DiagnosticKind::Error;
  std::string text;
  bool operator==(const SourceDiagnostic&) const = default;
};

struct AssembledSource {
  // Filled only for a source without errors: the program memory, 0000 in every gap, and where
  // each address stands in the source.
  nuvra::ProgramMemory words{};
  nuvra::SourceMap sourceMap;
  std::vector<SourceDiagnostic> diagnostics;
  // More errors were found than the diagnostics hold.
  bool errorsLeftOut = false;
  // A pass found an error in the source: nuvrasm would end with status 1 and write no file.
  bool sourceError = false;

  bool clean() const { return !sourceError; }
};

// `sourceName` is the name the diagnostics would give the source; it is not opened.
AssembledSource assembleSource(std::string_view text, std::string_view sourceName = "prog.nvx");

// The record itself, for front ends that point into the source (an editor's language server):
// the tables as passes 1 to 3 leave them, each row with the spans of its parts, and every
// diagnostic about the source, without the bound, each with the part of its row it is about.
// Nothing is encoded. A line beyond the bound throws FatalError, as above.
struct SourceRecord {
  std::unique_ptr<Assembly> assembly;
  std::vector<HeldDiagnostic> diagnostics;  // in line order
  bool sourceError = false;
};
SourceRecord recordSource(std::string_view text, std::string_view sourceName = "prog.nvx");

}  // namespace nuvrasm
