#pragma once
// The listing log of a program read in full and checked against the program's words at all 256
// addresses, as both programs that take one beside a .coe file need it. Whatever is wrong with
// it, the file failing, a line not of a log, or words that are not the program's, is one
// sentence that names the listing (ListingProblem); each program reports it as its own.

#include <functional>
#include <memory>
#include <string>

#include "common/failure/text_error.h"
#include "common/files/line_reader.h"
#include "processor/listing_symbols.h"
#include "processor/program_loader.h"

namespace nuvra {

class ListingProblem : public TextError {
 public:
  explicit ListingProblem(const std::string& text) : TextError(text) {}
};

// Opens the listing through `open` and reads it. Throws ListingProblem.
ProgramSymbols readCheckedListing(const std::function<std::unique_ptr<LineReader>()>& open,
                                  const std::string& listingName, const std::string& programName,
                                  const ProgramMemory& memory);

}  // namespace nuvra
