#pragma once
// The source of a program, for coverage and profiles: assembled in memory as nuvrasm assembles
// it, and taken only where it gives exactly the words of the .coe, so that every count lands on
// the line that made its word. Its warnings are no concern of the run.

#include <string_view>

#include "processor/program_loader.h"
#include "processor/source_map.h"

namespace nuvrasim {

// The source map of `text`. Throws UsageError "prog.nvx does not assemble (line 3: TEXT)" with
// its first error, or "prog.nvx does not match prog.coe at address 05" at the first address whose
// word differs.
nuvra::SourceMap checkedSourceMap(std::string_view text, std::string_view sourceName, std::string_view programName,
                                  const nuvra::ProgramMemory& words);

// The source nuvrasm assembled into a .coe: its name with ".nvx" for the extension.
std::string sourceBeside(std::string_view programName);

}  // namespace nuvrasim
