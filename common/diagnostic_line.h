#pragma once
// Writing one diagnostics line to standard error (or another descriptor), the same for both
// programs. Nothing is buffered, so a line is out before the run goes on; a failed write is
// dropped, since a standard error that cannot be written must change nothing else.

#include <string>
#include <string_view>

namespace nuvra {

// Writes `line` and a line feed to `descriptor` in one write where it can, retrying after
// interruptions and short writes; gives up quietly on any other failure.
void writeDiagnosticLine(int descriptor, std::string_view line);

// The line of a failure in the form build tools read: "PROGRAM: SUBJECT: TEXT", or
// "PROGRAM: TEXT" when there is no subject.
std::string failureLine(std::string_view program, std::string_view subject, std::string_view text);

// The system's own words for an errno ("No space left on device").
std::string systemErrorText(int errnoValue);

}  // namespace nuvra
