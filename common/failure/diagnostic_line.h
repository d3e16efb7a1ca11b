#pragma once
// Writing one diagnostics line to standard error (or another descriptor), the same for both
// programs. Nothing is buffered, so a line is out before the run goes on; a failed write is
// dropped, since a standard error that cannot be written must change nothing else.

#include <string>
#include <string_view>

#include "common/failure/fatal_error.h"

namespace nuvra {

// How a failure line names the console and the keyboard, which are no files of their own.
inline constexpr std::string_view kStandardOutputName = "standard output";
inline constexpr std::string_view kStandardInputName = "standard input";

// The text as every standard-error line shows it, whatever the stream is connected to: each
// control byte (00 to 1F, 7F) shown as "?". Names and quoted input may hold a line feed, a
// carriage return, a NUL or an escape; shown so, one diagnostic stays one line for the editors
// and build tools that read it, and drives no terminal or log viewer.
std::string shownInDiagnostic(std::string_view text);

// Writes `line`, shown as above, and a line feed to `descriptor` in one write where it can,
// retrying after interruptions and short writes; gives up quietly on any other failure. A closed pipe raises
// no SIGPIPE: the signal is held back around the write and a pending one taken away, so a
// handler that ends the process on it never sees a diagnostics write.
void writeDiagnosticLine(int descriptor, std::string_view line);

// The same for a line whose caller has already shown its quoted parts as above (and through
// TerminalText where the descriptor is a terminal) and added escape sequences of its own, such
// as colours, which must reach the terminal as they are.
void writeFilteredDiagnosticLine(int descriptor, std::string_view line);

// Puts /dev/null on a standard error that was closed before the program started, so that no
// file the run opens gets its descriptor and receives the diagnostics.
void keepStandardErrorOpen();

// The line of a failure in the form build tools read: "PROGRAM: SUBJECT: TEXT", or
// "PROGRAM: TEXT" when there is no subject.
std::string failureLine(std::string_view program, std::string_view subject, std::string_view text);

// The system's own words for an errno ("No space left on device").
std::string systemErrorText(int errnoValue);

// What went wrong, for the failure line: the system's words when a system call failed, else
// the failure's own sentence, else a sentence for its kind and code.
std::string failureText(const FatalError& failure);

}  // namespace nuvra
