/*
 * Ends lines and hands them to the output file, in two writes or in one.
 */
#include "assembler/output/text_output.h"

#include "assembler/platform/fatal_error.h"

namespace nuvrasm {

void writeFileLine(OutputFile& file, std::string_view line) {
  file.write(line);
  file.write(kFileLineEnd);
}

// `line` still holds the line end afterwards, so a caller reusing it must clear it first.
void endAndWriteLine(OutputFile& file, std::string& line) {
  line += kFileLineEnd;
  file.write(line);
}

void throwNegativeBlankCount() { throw FatalError::unexpected(code::kInvalidArgument); }

}  // namespace nuvrasm
