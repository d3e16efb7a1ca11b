#include "common/console/console_buffer.h"

#include <cerrno>

#include "common/console/console_write.h"
#include "common/console/terminal_text.h"

namespace nuvra {

ConsoleBuffer::ConsoleBuffer(int descriptor, std::size_t capacity)
    : descriptor_(descriptor), capacity_(capacity), isTerminal_(isTerminal(descriptor)) {
  text_.reserve(capacity);
}

bool ConsoleBuffer::makeRoom(std::size_t size) { return text_.size() + size <= capacity_ || flush(); }

bool ConsoleBuffer::append(std::string_view text) {
  const bool written = makeRoom(text.size());
  const int error = errno;
  text_.append(text);
  errno = error;
  return written;
}

bool ConsoleBuffer::appendLine(std::string_view line) {
  const bool written = makeRoom(line.size() + 1);
  const int error = errno;
  text_.append(line).push_back('\n');
  errno = error;
  return written;
}

bool ConsoleBuffer::flush() {
  if (text_.empty()) return true;
  if (isTerminal_) replaceControlBytes(text_);
  const bool written = writeWhole(descriptor_, text_);
  const int error = errno;
  text_.clear();
  errno = error;
  return written;
}

}  // namespace nuvra
