#include "assembler/posix/posix_platform.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "assembler/platform/fatal_error.h"
#include "assembler/platform/program_name.h"
#include "common/console/terminal_text.h"
#include "common/failure/diagnostic_line.h"
#include "common/files/input_file.h"
#include "common/files/replacing_output_file.h"

namespace nuvrasm {
namespace {

// The console keeps less than an output file does: its writes go to a terminal, a pipe or
// /dev/null, each far cheaper than the page it saves, while a file's writes each cost a
// journal update.
constexpr std::size_t kConsoleBufferSize = 8 * 1024;

// Reads straight into the reader's own buffer: the readers of the passes take whole blocks.
class PosixInputFile : public InputFile {
 public:
  PosixInputFile(int descriptor, std::string name) : descriptor_(descriptor), name_(std::move(name)) {}
  ~PosixInputFile() override { ::close(descriptor_); }
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  std::size_t read(char* buffer, std::size_t size) override {
    if (atEnd_) return 0;
    ssize_t count;
    do {
      count = ::read(descriptor_, buffer, size);
    } while (count < 0 && errno == EINTR);
    if (count < 0) throw FatalError::fromSystem(errno, name_);
    atEnd_ = count == 0;
    return static_cast<std::size_t>(count);
  }

 private:
  int descriptor_;
  std::string name_;
  bool atEnd_ = false;
};

// Select Graphic Rendition sequences, the only escape sequences the program writes.
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kBoldRed = "\x1b[1;31m";
constexpr std::string_view kBoldMagenta = "\x1b[1;35m";
constexpr std::string_view kBoldCyan = "\x1b[1;36m";
constexpr std::string_view kPlain = "\x1b[0m";

std::string_view kindColour(DiagnosticKind kind) {
  switch (kind) {
    case DiagnosticKind::Error:
      return kBoldRed;
    case DiagnosticKind::Warning:
      return kBoldMagenta;
    case DiagnosticKind::Note:
      break;
  }
  return kBoldCyan;
}

// Text quoted from the input, fit for a diagnostics line on the terminal: its control bytes,
// and what else could drive the terminal, shown as "?".
std::string shownOnTerminal(std::string_view text) {
  // The line end judges a character that the text leaves unfinished, which is then shown too.
  std::string shown = nuvra::shownInDiagnostic(text);
  shown.push_back('\n');
  nuvra::TerminalText().show(shown);
  shown.pop_back();
  return shown;
}

std::string counted(std::size_t count, std::string_view what) {
  return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

}  // namespace

std::string diagnosticCountLine(std::size_t errors, std::size_t warnings) {
  if (errors == 0 && warnings == 0) return {};
  std::string line;
  if (errors > 0) line = counted(errors, "error");
  if (errors > 0 && warnings > 0) line += " and ";
  if (warnings > 0) line += counted(warnings, "warning");
  return line + ".";
}

bool colourWanted(const char* noColor, const char* term) {
  const bool noColorSet = noColor != nullptr && *noColor != '\0';
  const bool dumbTerminal = term != nullptr && std::string_view(term) == "dumb";
  return !noColorSet && !dumbTerminal;
}

PosixPlatform::PosixPlatform()
    : console_(STDOUT_FILENO, kConsoleBufferSize),
      diagnosticsOnTerminal_(nuvra::isTerminal(STDERR_FILENO)),
      colour_(diagnosticsOnTerminal_ && colourWanted(std::getenv("NO_COLOR"), std::getenv("TERM"))) {}

PosixPlatform::~PosixPlatform() { flush(); }

void PosixPlatform::writeLine(std::string_view line) {
  if (consoleFailed_ || consoleSilenced_) return;
  if (!console_.appendLine(line)) giveUpConsole(errno);
}

// The console lines before it go out first, so that where both reach one terminal the line
// stands after the source line that it is about.
void PosixPlatform::writeDiagnostic(std::string_view line) {
  flush();
  nuvra::writeDiagnosticLine(STDERR_FILENO, line);
}

void PosixPlatform::writeSourceDiagnostic(std::string_view place, DiagnosticKind kind, std::string_view text) {
  if (kind == DiagnosticKind::Error) ++errorLines_;
  if (kind == DiagnosticKind::Warning) ++warningLines_;
  const std::string_view word = diagnosticKindWord(kind);
  if (!colour_) {
    writeDiagnostic(std::string(place) + " " + std::string(word) + ": " + std::string(text));
    return;
  }
  // The place and the text quote the input: only the colours may reach the terminal as they are.
  std::string line;
  line.append(kBold).append(shownOnTerminal(place)).append(kPlain).append(" ");
  line.append(kindColour(kind)).append(word).append(":").append(kPlain).append(" ");
  line.append(shownOnTerminal(text));
  flush();
  nuvra::writeFilteredDiagnosticLine(STDERR_FILENO, line);
}

void PosixPlatform::writeDiagnosticCount() {
  if (!diagnosticsOnTerminal_ || (errorLines_ == 0 && warningLines_ == 0)) return;
  writeDiagnostic(diagnosticCountLine(errorLines_, warningLines_));
}

bool PosixPlatform::flush() {
  if (consoleFailed_) {
    console_.discard();
  } else if (!console_.flush()) {
    giveUpConsole(errno);
  }
  return !consoleFailed_;
}

// The transcript ends where it broke rather than going on after a gap; the run itself goes on,
// since its files do not depend on the console.
void PosixPlatform::giveUpConsole(int error) {
  consoleFailed_ = true;
  console_.discard();
  writeDiagnostic(nuvra::failureLine(kProgramName, nuvra::kStandardOutputName, nuvra::systemErrorText(error)));
}

bool PosixPlatform::exists(const std::string& name) { return nuvra::fileExists(name); }

std::unique_ptr<InputFile> PosixPlatform::openInput(const std::string& name) {
  flush();  // a FIFO keeps the open waiting for its writer
  return std::make_unique<PosixInputFile>(nuvra::openInputFile(name), name);
}

std::string PosixPlatform::programDirectory() {
  const std::optional<std::string> path = nuvra::readSymbolicLink("/proc/self/exe");
  return path ? path->substr(0, path->find_last_of('/')) : std::string{};
}

std::unique_ptr<OutputFile> PosixPlatform::createOutput(const std::string& name) {
  flush();  // a FIFO keeps the open waiting for its reader
  return nuvra::createReplacingOutput(name);
}

}  // namespace nuvrasm
