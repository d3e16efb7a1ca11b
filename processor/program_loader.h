#pragma once
// Reads the 256 program words of a .coe file. The six header lines are skipped without being
// looked at; each of the sixteen data lines gives sixteen words, word w in columns 6w+1 to
// 6w+4, stored exactly as the characters stand (short lines give short or empty words).
// Nothing after the 22nd line is read. A file that ends before it throws Unexpected 62.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "common/files/line_reader.h"
#include "processor/machine_state.h"

namespace nuvra {

// The next line, counted in `linesRead`. A line beyond the bound throws OutOfMemory with the
// sentence that names it ("line 4 is longer than 1048576 bytes").
std::optional<std::string> readCountedLine(LineReader& file, std::size_t& linesRead);

inline constexpr int kProgramWords = 256;

// Index 0 to 255 = program address 00 to FF. Never written after loading.
using ProgramMemory = std::array<InstructionWord, kProgramWords>;

ProgramMemory loadProgram(LineReader& file);

}  // namespace nuvra
