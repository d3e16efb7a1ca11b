#pragma once
// The name a routine goes by in coverage and profiles: the source map's, or, in a program with
// no label at all, one that no label can be.

#include <string_view>

#include "processor/source_map.h"

namespace nuvrasim {

inline constexpr std::string_view kUnlabelledRoutine = "(program)";

inline std::string_view routineName(const nuvra::SourceMap& map, int address) {
  const std::string& name = map.routine(address);
  return name.empty() ? kUnlabelledRoutine : std::string_view(name);
}

}  // namespace nuvrasim
