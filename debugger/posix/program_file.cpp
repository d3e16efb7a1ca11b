#include "debugger/posix/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "debugger/machine/fatal_error.h"
#include "debugger/posix/input_buffer.h"

namespace nuvradbg {

namespace {

class FileLineReader : public LineReader {
 public:
  explicit FileLineReader(int fd) : fd_(fd), input_(fd, InputBuffer::OnReadError::Throw) {}
  // The descriptor belongs to this object from construction on; copying is deleted because a
  // second owner would close it twice.
  ~FileLineReader() override { ::close(fd_); }
  FileLineReader(const FileLineReader&) = delete;
  FileLineReader& operator=(const FileLineReader&) = delete;

  std::optional<std::string> readLine() override {
    auto line = input_.takeLine();
    if (!line) return std::nullopt;
    return std::move(line->text);
  }

 private:
  int fd_;
  InputBuffer input_;
};

bool isDirectory(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string directoryPart(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

FatalError openFailure(const std::string& name, int error) {
  // ENOENT means a missing file only when the directory that should hold it is there.
  if (error == ENOENT && isDirectory(directoryPart(name)))
    return FatalError::fileNotFound().about(name).withSystemError(error);
  return FatalError::fromSystem(error, name);
}

}  // namespace

std::unique_ptr<LineReader> openProgramFile(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw openFailure(name, errno);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(fd);
    throw FatalError::fromSystem(error, name);
  }
  return std::make_unique<FileLineReader>(fd);
}

bool fileExists(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0;
}

}  // namespace nuvradbg
