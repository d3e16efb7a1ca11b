#pragma once
// Pass 6: writes the program memory (program_encoding.h) as the ROM initialisation file `<baseName>.coe` (the
// debugger's input) and as hexadecimal records
// `<baseName>.hex`; when the assembly asks for it, then also as `<baseName>.mem`, one word a
// line in address order with a line feed alone, as Verilog's $readmemh reads it. Failures to
// create, write or close a file are thrown by the Platform.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "assembler/passes/assembly.h"
#include "assembler/passes/program_encoding.h"
#include "assembler/passes/source_tables.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

// Data record n (0 to 15) of the .hex file, appended to `record`: sixteen words, low byte
// first, with its checksum.
void appendHexRecord(std::string& record, std::size_t recordNumber, const ProgramMemoryText& memory);

void writeRomImages(const Assembly& assembly, const ProgramMemoryText& memory, Platform& platform);

}  // namespace nuvrasm
