#pragma once
// Pass 5: writes the listing log `<baseName>.log` of the encoded record (program_encoding.h):
// each row with its address, its word and its formatted line, then the constants declared.
// Failures to create, write or close the file are thrown by the Platform as FatalError.

#include <string>

#include "assembler/output/formatted_source_writer.h"
#include "assembler/passes/assembly.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

// The log line of a row whose `code` is filled, appended to `line`.
void appendLogLine(std::string& line, const SourceLine& row, const ColumnWidths& widths);

// Writes the log in the column widths of pass 4.
void writeAssemblyLog(const Assembly& assembly, Platform& platform);

}  // namespace nuvrasm
