#pragma once
// Pass 5: encodes every row into its `code` and writes the listing log `<baseName>.log`: each row
// with its address, its word and its formatted line, then the constants declared.
// Failures to create, write or close the file are thrown by the Platform as FatalError.

#include <string>

#include "assembler/output/formatted_source_writer.h"
#include "assembler/passes/assembly.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

// The log line of a row whose `code` is filled, appended to `line`.
void appendLogLine(std::string& line, const SourceLine& row, const ColumnWidths& widths);

// Fills `code` of every row and writes the log in the column widths of pass 4.
void writeAssemblyLog(Assembly& assembly, Platform& platform);

}  // namespace nuvrasm
