#include "debugger/app/breakpoint_setup.h"

#include "common/text/joined.h"
#include "debugger/session/fatal_error.h"
#include "processor/checked_listing.h"
#include "processor/program_place.h"

namespace nuvradbg {
namespace {

std::optional<nuvra::ProgramMemory> tryToLoad(const std::string& programName, Platform& platform) {
  try {
    const std::unique_ptr<nuvra::LineReader> file = platform.openProgram(programName);
    return nuvra::loadProgram(*file);
  } catch (const FatalError&) {
    return std::nullopt;
  }
}

std::optional<nuvra::ProgramSymbols> readListingOf(const std::string& listingName, const std::string& programName,
                                                   const nuvra::ProgramMemory& memory, Platform& platform) {
  if (!platform.exists(listingName)) return std::nullopt;
  try {
    return nuvra::readCheckedListing([&] { return platform.openProgram(listingName); }, listingName, programName,
                                     memory);
  } catch (const nuvra::ListingProblem& problem) {
    throw SetupProblem(problem.text());
  }
}

}  // namespace

std::optional<BreakpointSetup> prepareBreakpoints(const Options& options, const std::string& programName,
                                                  Platform& platform) {
  std::optional<nuvra::ProgramMemory> memory = tryToLoad(programName, platform);
  if (!memory) return std::nullopt;
  BreakpointSetup setup{*memory, std::nullopt, {}, options.symbols};
  const std::string listingName = nuvra::listingBeside(programName);
  setup.symbols = readListingOf(listingName, programName, setup.memory, platform);
  if (options.symbols && !setup.symbols)
    throw SetupProblem(nuvra::joined("--symbols needs the listing ", listingName, ", which is not there"));
  for (const std::string& place : options.breaks) {
    const nuvra::ResolvedPlace resolved =
        nuvra::resolvePlace(place, setup.symbols ? &*setup.symbols : nullptr, listingName);
    if (!resolved.address) throw SetupProblem(nuvra::joined("--break '", place, "': ", resolved.problem));
    setup.breakpoints.set(static_cast<std::size_t>(*resolved.address));
  }
  return setup;
}

}  // namespace nuvradbg
