#pragma once
// The diagnostics lines about the source, on standard error in the form compilers print and
// editors read: "SOURCE:LINE: error: TEXT" and "SOURCE:LINE: warning: TEXT". The console is
// not touched.

#include <cstddef>
#include <string>
#include <string_view>

#include "assembler/platform/platform.h"

namespace nuvrasm {

// A line of the source: the file as it was opened and the line number, counted from 1.
struct SourcePlace {
  std::string_view source;
  std::size_t line;
};

enum class Severity { Error, Warning };

void writeSourceDiagnostic(Platform& platform, SourcePlace place, Severity severity, std::string_view text);

// A console block's message as one diagnostics text: its lines trimmed of blanks and joined by
// one blank, without the "ERROR - " that opens it.
std::string messageInOneLine(std::string_view blockText);

}  // namespace nuvrasm
