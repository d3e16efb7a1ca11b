#pragma once
// Pass 7: writes the EDIF program ROM `<baseName>.edn` by copying the template "nuvrasm.dat" of
// the current directory (or, where it has none, the one installed with the program) line by
// line, with the first "PROGROM" of a line replaced by baseName as an EDIF identifier and the
// quoted value after each INIT_0x marker replaced by that block's 64 hex digits.
// A missing template is FatalError FileNotFound of a Data input (and no .edn is created); a last template line
// without a line end is Unexpected 62; a line beyond the text bound is OutOfMemory.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "assembler/output/rom_image_writer.h"
#include "assembler/passes/assembly.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

inline constexpr std::string_view kTemplateFileName = "nuvrasm.dat";
// Where the installed template lies, seen from the directory of the running program.
inline constexpr std::string_view kInstalledTemplateDirectory = "/../share/nuvra/";
inline constexpr std::size_t kInitStrings = 16;

// String b holds the words of 16b to 16b + 15, the highest address leftmost.
using InitStrings = std::array<std::string, kInitStrings>;
InitStrings initStrings(const ProgramMemoryText& memory);

// One template line changed in place as it goes into the .edn file (without its line end).
void fillEdifLine(std::string& line, const std::string& baseName, const InitStrings& strings);

void writeEdif(const Assembly& assembly, const ProgramMemoryText& memory, Platform& platform);

}  // namespace nuvrasm
