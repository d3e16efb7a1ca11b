#include "common/console/console_buffer.h"

#include <cerrno>

#include "common/console/console_write.h"

namespace nuvra {

ConsoleBuffer::ConsoleBuffer(int descriptor, std::size_t capacity)
    : descriptor_(descriptor),
      capacity_(capacity),
      isTerminal_(isTerminal(descriptor)),
      terminalText_(isTerminal_ && characterSetIsUtf8()) {
  text_.reserve(capacity);
}

// The slow path of append: what is kept goes out first, and the text is kept whatever the
// write gave.
bool ConsoleBuffer::appendAfterWriteOut(std::string_view text, std::string_view end) {
  const bool written = flush();
  const int error = errno;
  text_.append(text).append(end);
  errno = error;
  return written;
}

bool ConsoleBuffer::flush() {
  if (text_.empty()) return true;
  if (isTerminal_) terminalText_.show(text_);
  const bool written = writeWhole(descriptor_, text_);
  const int error = errno;
  text_.clear();
  errno = error;
  return written;
}

}  // namespace nuvra
