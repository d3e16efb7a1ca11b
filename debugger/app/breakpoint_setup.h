#pragma once
// What --break and --symbols need before the banner: the program's words, its listing beside it
// (checked against the words at all 256 addresses) and the breakpoints' addresses. A problem
// with any of them is a usage error: the run ends before the banner with one line on standard
// error and exit status 2.

#include <bitset>
#include <optional>
#include <string>

#include "common/failure/text_error.h"
#include "debugger/app/options.h"
#include "debugger/platform/platform.h"
#include "processor/listing_symbols.h"
#include "processor/program_loader.h"

namespace nuvradbg {

// The sentence of a usage error, without the program's name.
class SetupProblem : public nuvra::TextError {
 public:
  explicit SetupProblem(const std::string& text) : TextError(text) {}
};

struct BreakpointSetup {
  nuvra::ProgramMemory memory;
  std::optional<nuvra::ProgramSymbols> symbols;  // none without a listing
  std::bitset<256> breakpoints;
  bool showSourceRows = false;
};

// nullopt when the program file itself cannot be loaded: the usual start-up reports that, with
// its banner and block. Throws SetupProblem.
std::optional<BreakpointSetup> prepareBreakpoints(const Options& options, const std::string& programName,
                                                  Platform& platform);

}  // namespace nuvradbg
