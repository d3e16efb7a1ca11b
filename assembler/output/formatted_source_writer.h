#pragma once
// Pass 4: writes "format.nvx", a copy of the source with labels, keywords, operands and comments
// in aligned columns. The formatted line of a row is shared with the assembly log.
// Failures to create, write or close the file are thrown by the Platform as FatalError.

#include <cstddef>
#include <string>

#include "assembler/passes/assembly.h"
#include "assembler/passes/source_tables.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

// The column layout of one run, computed once over all rows.
struct ColumnWidths {
  std::size_t labelWidth = 0;     // L: the longest label
  std::size_t operandWidth = 16;  // W: the longest keyword + operand1 + operand2, at least 16
  // C: the column (counted from 1) where the semicolon of a trailing comment stands.
  std::size_t commentColumn() const { return labelWidth + operandWidth + 12; }
};

// Pass 5 calls it again on the same fields, so the log gets exactly the widths of pass 4.
ColumnWidths computeColumnWidths(const LineTable& lines);

// The aligned text of one row, without a line end, appended to `line`.
void appendFormattedLine(std::string& line, const SourceLine& row, const ColumnWidths& widths);

// Writes "format.nvx".
void writeFormattedSource(const Assembly& assembly, Platform& platform);

}  // namespace nuvrasm
