#include "posix_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/console/console_write.h"
#include "common/failure/diagnostic_line.h"
#include "common/console/terminal_text.h"
#include "failure_reporter.h"
#include "fatal_error.h"
#include "replacing_output_file.h"

namespace nuvrasm {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// The console takes half of an output file's buffer: its writes go to a terminal, a pipe or
// /dev/null, each far cheaper than the page it saves, while a file's writes each cost a
// journal update.
constexpr std::size_t kConsoleBufferSize = 8 * 1024;

bool isDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// ENOENT means a missing file only when the directory that should hold it exists.
bool parentDirectoryExists(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return true;
  return isDirectory(slash == 0 ? std::string("/") : name.substr(0, slash));
}

class PosixInputFile : public InputFile {
 public:
  PosixInputFile(int descriptor, std::string name) : descriptor_(descriptor), name_(std::move(name)) {}
  ~PosixInputFile() override { ::close(descriptor_); }
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  int readByte() override {
    if (next_ == filled_ && !refill()) return -1;
    return static_cast<unsigned char>(buffer_[next_++]);
  }

  std::size_t read(char* buffer, std::size_t size) override {
    if (next_ == filled_) return atEnd_ ? 0 : readFile(buffer, size);
    const std::size_t count = std::min(size, filled_ - next_);
    std::copy_n(buffer_.get() + next_, count, buffer);
    next_ += count;
    return count;
  }

 private:
  bool refill() {
    if (atEnd_) return false;
    // Taken on first use: the readers of the passes read whole blocks into their own buffers.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    next_ = 0;
    filled_ = readFile(buffer_.get(), kBufferSize);
    return !atEnd_;
  }

  std::size_t readFile(char* buffer, std::size_t size) {
    ssize_t count;
    do {
      count = ::read(descriptor_, buffer, size);
    } while (count < 0 && errno == EINTR);
    if (count < 0) throw FatalError::fromSystem(errno, name_);
    atEnd_ = count == 0;
    return static_cast<std::size_t>(count);
  }

  int descriptor_;
  std::string name_;
  std::unique_ptr<char[]> buffer_;  // for readByte only
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
};

}  // namespace

PosixPlatform::PosixPlatform()
    : consoleIsTerminal_(nuvra::isTerminal(STDOUT_FILENO)),
      consoleText_(consoleIsTerminal_ && nuvra::characterSetIsUtf8()) {
  console_.reserve(kConsoleBufferSize);
}

PosixPlatform::~PosixPlatform() { flush(); }

void PosixPlatform::writeLine(std::string_view line) {
  if (consoleFailed_) return;
  // Written out before it would outgrow its buffer; a longer line grows it.
  if (console_.size() + line.size() + 1 > kConsoleBufferSize) flush();
  console_.append(line).push_back('\n');
}

// The console lines before it go out first, so that where both reach one terminal the line
// stands after the source line that it is about.
void PosixPlatform::writeDiagnostic(std::string_view line) {
  flush();
  nuvra::writeDiagnosticLine(STDERR_FILENO, line);
}

bool PosixPlatform::flush() {
  if (!console_.empty() && !consoleFailed_) {
    if (consoleIsTerminal_) consoleText_.show(console_);
    if (!nuvra::writeWhole(STDOUT_FILENO, console_)) giveUpConsole(errno);
  }
  console_.clear();
  return !consoleFailed_;
}

// The transcript ends where it broke rather than going on after a gap; the run itself goes on,
// since its files do not depend on the console.
void PosixPlatform::giveUpConsole(int error) {
  consoleFailed_ = true;
  writeDiagnostic(nuvra::failureLine(kProgramName, nuvra::kStandardOutputName, nuvra::systemErrorText(error)));
}

bool PosixPlatform::exists(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0;
}

std::unique_ptr<InputFile> PosixPlatform::openInput(const std::string& name) {
  flush();  // a FIFO keeps the open waiting for its writer
  int descriptor;
  do {
    descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    const int error = errno;
    if (error == ENOENT && parentDirectoryExists(name))
      throw FatalError::fileNotFound().about(name).withSystemError(error);
    throw FatalError::fromSystem(error, name);
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(descriptor);
    throw FatalError::fromSystem(error, name);
  }
  return std::make_unique<PosixInputFile>(descriptor, name);
}

std::string PosixPlatform::programDirectory() {
  const std::optional<std::string> path = readSymbolicLink("/proc/self/exe");
  return path ? path->substr(0, path->find_last_of('/')) : std::string{};
}

std::unique_ptr<OutputFile> PosixPlatform::createOutput(const std::string& name) {
  flush();  // a FIFO keeps the open waiting for its reader
  return createReplacingOutput(name);
}

}  // namespace nuvrasm
