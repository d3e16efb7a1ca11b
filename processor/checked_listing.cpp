#include "processor/checked_listing.h"

#include "common/failure/diagnostic_line.h"
#include "common/failure/fatal_error.h"
#include "common/files/shown_name.h"
#include "common/text/joined.h"

namespace nuvra {

ProgramSymbols readCheckedListing(const std::function<std::unique_ptr<LineReader>()>& open,
                                  const std::string& listingName, const std::string& programName,
                                  const ProgramMemory& memory) {
  ProgramSymbols symbols;
  try {
    const std::unique_ptr<LineReader> file = open();
    symbols = readListing(*file);
  } catch (FatalError& failure) {
    if (failure.subject().empty()) failure.about(shownName(listingName));
    throw ListingProblem(joined(failure.subject(), ": ", failureText(failure)));
  } catch (const ListingFormatError& error) {
    throw ListingProblem(joined(listingName, ":", std::to_string(error.line()), ": ", error.text()));
  }
  if (const std::optional<int> address = firstDifference(symbols, memory))
    throw ListingProblem(staleListingText(listingName, programName, *address));
  return symbols;
}

}  // namespace nuvra
