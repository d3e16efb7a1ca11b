#include "common/files/input_buffer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "common/console/console_write.h"
#include "common/failure/fatal_error.h"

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
  data_.resize(old + kChunk);
  for (;;) {
    const ssize_t got = ::read(fd_, data_.data() + old, kChunk);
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
  std::size_t searched = 0;
  for (;;) {
    const std::string_view rest = bytes();
    const std::size_t lineFeed = rest.find('\n', searched);
    if (lineFeed != std::string_view::npos) {
      std::size_t length = lineFeed;
      if (length > 0 && rest[length - 1] == '\r') --length;
      if (length > kLineBound) throw FatalError::outOfMemory();
      Line line{std::string(rest.substr(0, length)), true};
      consume(lineFeed + 1);
      return line;
    }
    // Without its line feed the line is at least rest.size() - 1 bytes (a final CR may drop).
    if (rest.size() > kLineBound + 1) throw FatalError::outOfMemory();
    searched = rest.size();
    if (fill() == 0 && ended()) {
      if (empty()) return std::nullopt;
      if (bytes().size() > kLineBound) throw FatalError::outOfMemory();
      Line line{std::string(bytes()), false};
      consume(bytes().size());
      return line;
    }
  }
}

}  // namespace nuvra
