#include "common/files/line_file.h"

#include <unistd.h>

#include "common/files/input_buffer.h"
#include "common/files/input_file.h"

namespace nuvra {

namespace {

class FileLineReader : public LineReader {
 public:
  explicit FileLineReader(int fd) : fd_(fd), input_(fd, InputBuffer::OnReadError::Throw) {}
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

}  // namespace

std::unique_ptr<LineReader> openLineFile(const std::string& name) {
  return std::make_unique<FileLineReader>(nuvra::openInputFile(name));
}

}  // namespace nuvra
