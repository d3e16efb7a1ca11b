#pragma once
// The instruction at an address as a debugger lists it: its assembly text with the target of a
// JUMP or CALL named by its label where the source gives one ("CALL times4" for "CALL 06").

#include <string>

#include "processor/program_loader.h"
#include "processor/source_map.h"

namespace nuvradap {

// The text of the word at `address` (0 to 255); a word that no instruction claims is shown as
// the word itself.
std::string disassembled(const nuvra::ProgramMemory& words, const nuvra::SourceMap& map, int address);

}  // namespace nuvradap
