#include "posix_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <utility>

#include "common/console_write.h"
#include "common/diagnostic_line.h"
#include "common/terminal_text.h"
#include "fatal_error.h"
#include "line_buffer.h"

namespace nuvrasm {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// Text written is collected up to this size: a few pages, reused for every block, since each
// page a short run touches costs about as much as a system call.
constexpr std::size_t kWriteBufferSize = 16 * 1024;
// The console takes half of that: its writes go to a terminal, a pipe or /dev/null, each far
// cheaper than the page it saves, while a file's writes each cost a journal update.
constexpr std::size_t kConsoleBufferSize = 8 * 1024;
// A text at least this long, written when nothing is buffered, is taken to be a block of
// lines and written at once: copying it would only touch more pages.
constexpr std::size_t kDirectWriteSize = 1024;

// The diagnostics line of a console that cannot be written names the program and the console.
constexpr std::string_view kProgramName = "nuvrasm";
constexpr std::string_view kConsoleName = "standard output";

[[noreturn]] void throwFailure(int errorNumber) { throw FatalError::fromSystem(errorNumber); }

// Writes all bytes, retrying after interruptions; false with errno set on failure.
bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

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

// The size of the open regular file, or -1 when it has none to cut (a device, a pipe).
long long regularFileSize(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return static_cast<long long>(status.st_size);
}

// Writes over the old contents of a file of the same name and cuts it to the length written
// at the end, in place of truncating it when it is opened: the file ends up the same, but a
// file that is written again with the same size keeps its blocks, and freeing and allocating
// them again is what makes re-creating a file slow on many file systems. A file that was no
// longer than what is written needs no cut (which would still cost a journal update).
class PosixOutputFile : public OutputFile {
 public:
  explicit PosixOutputFile(int descriptor) : descriptor_(descriptor), oldSize_(regularFileSize(descriptor)) {}
  // A file left open by a failure keeps what was written to it.
  ~PosixOutputFile() override {
    if (descriptor_ < 0) return;
    if (writeAll(descriptor_, pending_.view())) written_ += pending_.size();
    cutToWritten();
    ::close(descriptor_);
  }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  void write(std::string_view text) override {
    // Written out before it would outgrow its buffer; a text longer than that grows it.
    if (pending_.size() + text.size() > kWriteBufferSize) writePending();
    // A block of lines collected by the caller goes out as it is, without a copy; the buffer
    // is taken only for shorter texts.
    if (pending_.empty() && text.size() >= kDirectWriteSize) return writeOut(text);
    pending_ << text;
  }

  void close() override {
    if (descriptor_ < 0) return;
    writePending();
    if (!cutToWritten()) throwFailure(errno);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0 && errno != EINTR) throwFailure(errno);
  }

 private:
  void writePending() {
    const std::string_view text = pending_.view();
    pending_.clear();
    writeOut(text);
  }

  void writeOut(std::string_view text) {
    if (!writeAll(descriptor_, text)) throwFailure(errno);
    written_ += text.size();
  }

  // Drops what is left of the old contents; a file that cannot be cut (a device) has none.
  bool cutToWritten() {
    if (oldSize_ >= 0 && static_cast<unsigned long long>(oldSize_) <= written_) return true;
    int result;
    do {
      result = ::ftruncate(descriptor_, static_cast<off_t>(written_));
    } while (result != 0 && errno == EINTR);
    return result == 0 || errno == EINVAL;
  }

  int descriptor_;
  long long oldSize_;  // -1: unknown, always cut
  LineBuffer pending_;
  std::size_t written_ = 0;
};

}  // namespace

PosixPlatform::PosixPlatform() : consoleIsTerminal_(nuvra::isTerminal(STDOUT_FILENO)) {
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
    if (consoleIsTerminal_) nuvra::replaceControlBytes(console_);
    if (!nuvra::writeWhole(STDOUT_FILENO, console_)) giveUpConsole(errno);
  }
  console_.clear();
  return !consoleFailed_;
}

// The transcript ends where it broke rather than going on after a gap; the run itself goes on,
// since its files do not depend on the console.
void PosixPlatform::giveUpConsole(int error) {
  consoleFailed_ = true;
  writeDiagnostic(nuvra::failureLine(kProgramName, kConsoleName, nuvra::systemErrorText(error)));
}

bool PosixPlatform::exists(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0;
}

std::unique_ptr<InputFile> PosixPlatform::openInput(const std::string& name) {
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
    throw FatalError::unexpected(code::kFileFailure).about(name).withSystemError(error);
  }
  return std::make_unique<PosixInputFile>(descriptor, name);
}

std::unique_ptr<OutputFile> PosixPlatform::createOutput(const std::string& name) {
  int descriptor;
  do {
    descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) throwFailure(errno);
  return std::make_unique<PosixOutputFile>(descriptor);
}

}  // namespace nuvrasm
