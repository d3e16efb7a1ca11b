#pragma once
// Pass 5: encodes every row into its `code` and writes the listing log `<baseName>.log`: each row
// with its address, its word and its formatted line, then the constants declared.
// Failures to create, write or close the file are thrown by the Platform as FatalError.

#include <string>

#include "assembly.h"
#include "formatted_source_writer.h"
#include "platform.h"

namespace nuvrasm {

// The log line of a row whose `code` is filled.
std::string logLine(const SourceLine& row, const ColumnWidths& widths);
// The same text appended to `line`.
void appendLogLine(std::string& line, const SourceLine& row, const ColumnWidths& widths);

// Fills `code` of every row and writes the log in the column widths of pass 4.
void writeAssemblyLog(Assembly& assembly, Platform& platform);

}  // namespace nuvrasm
