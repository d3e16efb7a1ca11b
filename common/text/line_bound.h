#pragma once
// The longest line either program takes from any input (a source, template or .coe line, a
// typed reply, a key's bytes); a longer one ends the run with the out-of-memory block.

#include <cstddef>
#include <string>
#include <string_view>

namespace nuvra {

inline constexpr std::size_t kLineBound = 1'048'576;

// The sentence of the failure line for `what` over the bound: "line 4 is longer than 1048576
// bytes".
inline std::string overTheLineBound(std::string_view what, std::size_t bound = kLineBound) {
  return std::string(what) + " is longer than " + std::to_string(bound) + " bytes";
}

// The same for a numbered line of a file.
inline std::string lineOverTheBound(std::size_t lineNumber) {
  return overTheLineBound("line " + std::to_string(lineNumber));
}

}  // namespace nuvra
