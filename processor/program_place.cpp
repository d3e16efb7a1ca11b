#include "processor/program_place.h"

#include "common/text/ascii_case.h"
#include "common/text/hex_digits.h"
#include "common/text/joined.h"

namespace nuvra {
namespace {

std::string quoted(std::string_view name) { return nuvra::joined("'", name, "'"); }

}  // namespace

std::optional<int> addressOfDigits(std::string_view text) {
  const int value = nuvra::twoDigitValue(nuvra::upperCased(text));
  if (value < 0) return std::nullopt;
  return value;
}

ResolvedPlace resolvePlace(std::string_view text, const ProgramSymbols* symbols, std::string_view listingName) {
  if (const std::optional<int> address = addressOfDigits(text)) return {address, {}};
  if (symbols == nullptr)
    return {std::nullopt,
            nuvra::joined("the label ", quoted(text), " needs the listing ", listingName, ", which is not there")};
  using Kind = ProgramSymbols::NameKind;
  const ProgramSymbols::NameLookup found = symbols->lookUp(text);
  switch (found.kind) {
    case Kind::Label:
      return {found.address, {}};
    case Kind::LabelPastLastAddress:
      return {std::nullopt, nuvra::joined("the label ", quoted(text), " in ", listingName, " lies past address FF")};
    case Kind::Constant:
      return {std::nullopt, nuvra::joined(quoted(text), " is a CONSTANT in ", listingName, ", not a label")};
    case Kind::Unknown:
      break;
  }
  return {std::nullopt, nuvra::joined(listingName, " has no label ", quoted(text))};
}

}  // namespace nuvra
