#pragma once
// A sentence put together from its pieces in one string: `joined("port '", port, "' is wrong")`.
// Used where a chain of `+` would build a temporary per piece.

#include <string>
#include <string_view>

namespace nuvra {

template <class... Pieces>
std::string joined(const Pieces&... pieces) {
  std::string text;
  text.reserve((std::string_view(pieces).size() + ...));
  (text.append(std::string_view(pieces)), ...);
  return text;
}

}  // namespace nuvra
