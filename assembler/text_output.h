#pragma once
// Small text helpers shared by the output file writers of passes 4 to 7 (the hex digit table
// and the other text rules of the source are in source_text.h).

#include <string>
#include <string_view>

#include "platform.h"

namespace nuvrasm {

// Every line of every output file ends with carriage return and line feed.
void writeFileLine(OutputFile& file, std::string_view line);
// The same for a line built in a buffer: the line end is appended to the buffer itself, so the
// line goes out in one write.
void endAndWriteLine(OutputFile& file, std::string& line);

// count blanks; a negative count is an invalid argument (FatalError Unexpected 5).
std::string blanks(long count);
// The same blanks appended to `text`.
void appendBlanks(std::string& text, long count);

}  // namespace nuvrasm
