#include "common/files/input_buffer.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/console/console_write.h"
#include "common/failure/fatal_error.h"
#include "common/files/line_splitter.h"

namespace nuvra {

void InputBuffer::consume(std::size_t count) {
  start_ += count;
  if (start_ >= data_.size()) {
    data_.clear();
    start_ = 0;
  }
}

void InputBuffer::compact() {
  if (start_ > 0 && start_ >= data_.size() / 2) {
    data_.erase(0, start_);
    start_ = 0;
  }
}

std::size_t InputBuffer::fill(bool mayWait) {
  if (ended_) return 0;
  compact();
  const std::size_t old = data_.size();
  data_.resize(old + chunk_);
  return source_ ? fillFromSource(old) : fillFromDescriptor(old, mayWait);
}

std::size_t InputBuffer::fillFromSource(std::size_t old) {
  std::size_t got = 0;
  try {
    got = std::min(source_->read(data_.data() + old, chunk_), chunk_);
  } catch (...) {
    data_.resize(old);
    ended_ = true;
    throw;
  }
  data_.resize(old + got);
  ended_ = got == 0;
  return got;
}

std::size_t InputBuffer::fillFromDescriptor(std::size_t old, bool mayWait) {
  for (;;) {
    const ssize_t got = ::read(fd_, data_.data() + old, chunk_);
    if (got > 0) {
      data_.resize(old + static_cast<std::size_t>(got));
      return static_cast<std::size_t>(got);
    }
    const int error = errno;
    if (got < 0 && error == EINTR) continue;
    if (got < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
      // Someone sharing the open file made it non-blocking.
      if (!mayWait) {
        data_.resize(old);
        return 0;
      }
      if (nuvra::waitForEvents(fd_, POLLIN)) continue;
    }
    data_.resize(old);
    ended_ = true;
    if (got < 0 && onError_ == OnReadError::Throw) throw FatalError::fromSystem(error);
    return 0;
  }
}

std::optional<InputBuffer::Line> InputBuffer::takeLine() {
  LineSplitter lines(*this, kLineFeedLines);
  const std::optional<LineSplitter::Line> line = lines.next();
  if (!line) return std::nullopt;
  Line taken{std::string(line->text), line->hadLineEnd};
  lines.release();
  return taken;
}

}  // namespace nuvra
