#pragma once
// Pass 6: lays the words of the program out as the 256-word program memory and writes it as the
// ROM initialisation file `<baseName>.coe` (the debugger's input) and as hexadecimal records
// `<baseName>.hex`; when the assembly asks for it, then also as `<baseName>.mem`, one word a
// line in address order with a line feed alone, as Verilog's $readmemh reads it. Failures to
// create, write or close a file are thrown by the Platform.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "assembler/passes/assembly.h"
#include "assembler/passes/source_tables.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

inline constexpr std::size_t kProgramMemoryWords = 256;

// The words of the addresses 00 to FF; "0000" wherever no instruction stands. The words are
// views of the rows' `code`, so the LineTable must outlive the memory and stay unchanged.
using ProgramMemory = std::array<std::string_view, kProgramMemoryWords>;

// Produces the words in address order from the rows' `address` and `code`: the gaps before,
// between and after the instructions are filled with "0000".
ProgramMemory programMemory(const LineTable& lines);

// Data record n (0 to 15) of the .hex file, appended to `record`: sixteen words, low byte
// first, with its checksum.
void appendHexRecord(std::string& record, std::size_t recordNumber, const ProgramMemory& memory);

void writeRomImages(Assembly& assembly, Platform& platform);

}  // namespace nuvrasm
