#pragma once
// Prints one source error block of passes 1 to 3: an optional empty line, the block's own lines
// and the closing line every such block shares; and holds its message in one line for the
// diagnostics, at the source line it is about. A block's text is one string with "\n" between
// its lines; each "{}" in it is replaced by the next of the given values, in order.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "assembler/passes/source_report.h"
#include "assembler/platform/platform.h"

namespace nuvrasm {

enum class LeadingEmptyLine { Yes, No };

void writeErrorBlock(SourceReport& report, std::size_t line, std::string_view text,
                     std::initializer_list<std::string_view> values = {},
                     LeadingEmptyLine leading = LeadingEmptyLine::Yes);

// Prints each "\n"-separated line of the text as one console line.
void writeTextLines(Platform& platform, std::string_view text);

// The text with each "{}" replaced by the next value; values are inserted, never rescanned.
std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string_view> values);

// The request to send the NVX file in, with the maker's name, company and contact lines and a
// closing empty line; shared by the too-many-lines block of pass 1 and the out-of-limits
// block of the failure reporter.
void writeSendNvxFileRequest(Platform& platform);

}  // namespace nuvrasm
