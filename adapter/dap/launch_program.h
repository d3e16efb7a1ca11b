#pragma once
// The program a debug session is launched on, from the launch request's arguments: a source
// (.nvx, or any name but .coe) assembled in memory and debugged by its lines, or a ROM image
// (.coe) run without source. Port values and forced interrupts as the batch runner takes them.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "processor/machine_state.h"
#include "processor/program_loader.h"
#include "processor/source_map.h"

namespace nuvradap {

using nuvra::ByteText;

struct LaunchedProgram {
  std::filesystem::path path;
  bool hasSource = false;  // a source: lines and labels; else addresses only
  nuvra::ProgramMemory words{};
  nuvra::SourceMap sourceMap;
  std::vector<std::pair<ByteText, std::vector<ByteText>>> inputs;  // port, values in order
  std::vector<std::uint64_t> interrupts;                           // after these steps
  bool stopOnEntry = false;
};

class LaunchRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws LaunchRefused with the sentence the launch response carries: a missing or unreadable
// program, a source that does not assemble ("LINE: TEXT" of its first error), a bad port value.
LaunchedProgram launchProgram(const nlohmann::json& arguments);

// Two hex digits in either case, upper-cased; false for anything else.
bool readByte(std::string_view text, ByteText& byte);

// "in PP=VV[,VV]..." without the "in ": the port and its values. Throws LaunchRefused.
std::pair<ByteText, std::vector<ByteText>> portValues(std::string_view text);

}  // namespace nuvradap
