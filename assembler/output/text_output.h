#pragma once
// Small text helpers shared by the output file writers of passes 4 to 7. Each line goes to the
// output file as it is made; the file collects what it is given into large writes of its own
// (common/files/replacing_output_file.h), so a writer keeps no buffer.

#include <cstddef>
#include <string>
#include <string_view>

#include "assembler/platform/platform.h"

namespace nuvrasm {

// Every line of every output file ends with carriage return and line feed.
inline constexpr std::string_view kFileLineEnd = "\r\n";

void writeFileLine(OutputFile& file, std::string_view line);
// The same for a line built in a string: the line end is appended to the string itself, so the
// line goes out in one write.
void endAndWriteLine(OutputFile& file, std::string& line);

[[noreturn]] void throwNegativeBlankCount();
// `count` blanks appended to `text`; a negative count is an invalid argument (FatalError
// Unexpected 5).
inline void appendBlanks(std::string& text, long count) {
  if (count < 0) throwNegativeBlankCount();
  text.append(static_cast<std::size_t>(count), ' ');
}

}  // namespace nuvrasm
