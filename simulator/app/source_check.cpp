#include "simulator/app/source_check.h"

#include <algorithm>

#include "assembler/in_memory/assemble_source.h"
#include "common/text/hex_digits.h"
#include "common/text/joined.h"
#include "simulator/run/usage_error.h"

namespace nuvrasim {

nuvra::SourceMap checkedSourceMap(std::string_view text, std::string_view sourceName, std::string_view programName,
                                  const nuvra::ProgramMemory& words) {
  nuvrasm::AssembledSource assembled = nuvrasm::assembleSource(text, sourceName);
  if (!assembled.clean()) {
    const auto error = std::find_if(assembled.diagnostics.begin(), assembled.diagnostics.end(),
                                    [](const auto& d) { return d.kind == nuvrasm::DiagnosticKind::Error; });
    if (error == assembled.diagnostics.end()) throw UsageError(nuvra::joined(sourceName, " does not assemble"));
    throw UsageError(
        nuvra::joined(sourceName, " does not assemble (line ", std::to_string(error->line), ": ", error->text, ")"));
  }
  for (int address = 0; address < nuvra::kProgramWords; ++address)
    if (assembled.words[address].text() != words[address].text())
      throw UsageError(
          nuvra::joined(sourceName, " does not match ", programName, " at address ", nuvra::byteDigitsText(address)));
  return std::move(assembled.sourceMap);
}

std::string sourceBeside(std::string_view programName) {
  std::string name(programName.substr(0, programName.size() - std::min<std::size_t>(programName.size(), 4)));
  name += ".nvx";
  return name;
}

}  // namespace nuvrasim
