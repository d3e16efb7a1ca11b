#include "debugger/symbols/program_place.h"

#include "common/text/joined.h"

namespace nuvradbg {
namespace {

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string quoted(std::string_view name) { return nuvra::joined("'", name, "'"); }

}  // namespace

std::optional<int> addressOfDigits(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  const int high = hexDigitValue(text[0]);
  const int low = hexDigitValue(text[1]);
  if (high < 0 || low < 0) return std::nullopt;
  return 16 * high + low;
}

ResolvedPlace resolvePlace(std::string_view text, const ProgramSymbols* symbols, std::string_view listingName) {
  // Digits win over labels: a label spelled "ad" is never looked up, since that text already means
  // address 173.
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

}  // namespace nuvradbg
