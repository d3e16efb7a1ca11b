/*
 * Pads a decimal number with its own blanks, so 600 turns "than{} lines" into "than 600  lines".
 */
#include "assembler/passes/source_text.h"

namespace nuvrasm {

std::string numberAsPrinted(std::size_t value) {
  std::string text(1, ' ');
  text.append(std::to_string(value));
  text.push_back(' ');
  return text;
}

}  // namespace nuvrasm
