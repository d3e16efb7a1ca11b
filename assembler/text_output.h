#pragma once
// Small text helpers shared by the output file writers of passes 4 to 7 (the hex digit table
// and the other text rules of the source are in source_text.h).

#include <string>
#include <string_view>

#include "line_buffer.h"
#include "platform.h"

namespace nuvrasm {

// Every line of every output file ends with carriage return and line feed.
void writeFileLine(OutputFile& file, std::string_view line);
// The same for a line built in a buffer: the line end is appended to the buffer itself, so the
// line goes out in one write.
void endAndWriteLine(OutputFile& file, std::string& line);
void endAndWriteLine(OutputFile& file, LineBuffer& line);

// count blanks; a negative count is an invalid argument (FatalError Unexpected 5).
std::string blanks(long count);
[[noreturn]] void throwNegativeBlankCount();
// A count of blanks checked as above.
inline std::size_t blankCount(long count) {
  if (count < 0) throwNegativeBlankCount();
  return static_cast<std::size_t>(count);
}
// The same blanks appended to `text`.
inline void appendBlanks(std::string& text, long count) { text.append(blankCount(count), ' '); }

}  // namespace nuvrasm
