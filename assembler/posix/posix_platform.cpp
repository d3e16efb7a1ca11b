#include "assembler/posix/posix_platform.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "assembler/platform/fatal_error.h"
#include "assembler/platform/program_name.h"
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

}  // namespace

PosixPlatform::PosixPlatform() : console_(STDOUT_FILENO, kConsoleBufferSize) {}

PosixPlatform::~PosixPlatform() { flush(); }

void PosixPlatform::writeLine(std::string_view line) {
  if (consoleFailed_) return;
  if (!console_.appendLine(line)) giveUpConsole(errno);
}

// The console lines before it go out first, so that where both reach one terminal the line
// stands after the source line that it is about.
void PosixPlatform::writeDiagnostic(std::string_view line) {
  flush();
  nuvra::writeDiagnosticLine(STDERR_FILENO, line);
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
