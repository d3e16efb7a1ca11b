#pragma once
// Where each program address stands in the source: the line of its instruction, its label and
// the routine it is in. Made by the assembler from its record, for front ends that show a
// program by its source (a debug adapter, an editor's language server, coverage and profiles):
//
//   const SourceMap map(rows, words);
//   map.line(0x12);      // the source line of the instruction at 12
//   map.routine(0x12);   // "delay": the routine that address 12 belongs to
//   map.address(40);     // the address of the instruction on line 40, for a breakpoint there
//
// A routine is the code from a label that a CALL of the program targets, or from FF for the
// interrupt (named kInterruptRoutine), up to the next such label; the addresses before the first
// of them belong to the program's first label. Addresses count from 0 to 255.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "processor/program_loader.h"

namespace nuvra {

// One row of the source as the assembler records it, in source order.
struct SourceRow {
  int address = 0;         // 0 to 255; a row beyond FF has none and is left out of the map
  std::size_t line = 0;    // the source line, counted from 1 as an editor counts it
  std::string label;       // as the row declares it; "" for none
  bool holdsWord = false;  // an instruction, as opposed to a label alone, a directive or a comment
};

class SourceMap {
 public:
  static constexpr std::string_view kInterruptRoutine = "interrupt";
  static constexpr int kInterruptAddress = 0xFF;

  // Knows no address: every line is nullopt, every name "".
  SourceMap() = default;
  // `rows` in source order; `words` the program's 256 words, whose CALLs (conditional or not)
  // tell where routines begin.
  SourceMap(std::span<const SourceRow> rows, const ProgramMemory& words);

  // The source line of the instruction at the address; nullopt where no instruction row has
  // it (a gap filled with 0000, or an address outside 0 to 255).
  std::optional<std::size_t> line(int address) const;
  // The first label of the rows at the address, on a row of its own or on the instruction's;
  // "" for none.
  const std::string& label(int address) const;
  // The name of the routine the address is in; "" before any label.
  const std::string& routine(int address) const;
  // Whether a routine begins at the address (a labelled CALL target, or FF).
  bool routineBegins(int address) const;
  // The address of the instruction on a source line; nullopt when the line holds none.
  std::optional<int> address(std::size_t line) const;

 private:
  struct Place {
    std::size_t line = 0;  // 0: no instruction row
    std::string label;
    int routineStart = -1;  // the address its routine begins at; -1: before the first one
    bool routineBegins = false;
  };
  static bool inRange(int address) { return address >= 0 && address < kProgramWords; }

  std::array<Place, kProgramWords> places_{};
  std::array<std::string, kProgramWords> routineNames_{};  // by the address the routine begins at
  std::string firstLabel_;                                 // the routine before the first one
};

}  // namespace nuvra
