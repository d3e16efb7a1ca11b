#pragma once
// A place in the program as a command line names it (--break LOC): two hex digits, in either
// case, are an address; any other text is a label, which only a listing can turn into one.

#include <optional>
#include <string>
#include <string_view>

#include "processor/listing_symbols.h"

namespace nuvra {

struct ResolvedPlace {
  std::optional<int> address;  // 0 to 255, when the text names a place
  std::string problem;         // otherwise why not, as a sentence for a usage line
};

// Two hex digits in either case; nullopt for any other text.
std::optional<int> addressOfDigits(std::string_view text);

// `symbols` is null where there is no listing; `listingName` is its name for the sentences
// ("prog.log has no label 'lop'"). A CONSTANT name, a missing label and a label whose last row
// lies past FF name no place.
ResolvedPlace resolvePlace(std::string_view text, const ProgramSymbols* symbols, std::string_view listingName);

}  // namespace nuvra
