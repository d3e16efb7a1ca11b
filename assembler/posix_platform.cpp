#include "posix_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "common/diagnostic_line.h"
#include "fatal_error.h"
#include "replacing_output_file.h"

namespace nuvrasm {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// The console takes half of an output file's buffer: its writes go to a terminal, a pipe or
// /dev/null, each far cheaper than the page it saves, while a file's writes each cost a
// journal update.
constexpr std::size_t kConsoleBufferSize = 8 * 1024;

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
  explicit PosixInputFile(int descriptor) : descriptor_(descriptor) {}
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
    if (count < 0) throwFailure(errno);
    atEnd_ = count == 0;
    return static_cast<std::size_t>(count);
  }

  int descriptor_;
  std::unique_ptr<char[]> buffer_;  // for readByte only
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
};

}  // namespace

PosixPlatform::PosixPlatform() { console_.reserve(kConsoleBufferSize + LineCursor::kScratch); }

PosixPlatform::~PosixPlatform() { flush(); }

void PosixPlatform::writeLine(std::string_view line) {
  // Written out before it would outgrow its buffer; a longer line grows it.
  if (console_.size() + line.size() + 1 > kConsoleBufferSize) flush();
  LineCursor out = console_.openRoom(line.size() + 1);
  out << line << '\n';
  console_.close(out);
}

void PosixPlatform::writeDiagnostic(std::string_view line) { nuvra::writeDiagnosticLine(STDERR_FILENO, line); }

bool PosixPlatform::flush() {
  if (!console_.empty() && !writeAll(STDOUT_FILENO, console_.view())) consoleFailed_ = true;
  console_.clear();
  return !consoleFailed_;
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
    if (error == ENOENT && parentDirectoryExists(name)) throw FatalError::fileNotFound();
    throwFailure(error);
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    throw FatalError::unexpected(code::kFileFailure);
  }
  return std::make_unique<PosixInputFile>(descriptor);
}

std::string PosixPlatform::programDirectory() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of('/'));
}

std::unique_ptr<OutputFile> PosixPlatform::createOutput(const std::string& name) { return createReplacingOutput(name); }

}  // namespace nuvrasm
