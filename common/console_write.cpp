#include "console_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace nuvra {
namespace {

// Blocks until the descriptor takes output again (or reports why it cannot: the next write
// then fails with the reason).
bool waitUntilWritable(int descriptor) {
  pollfd entry{descriptor, POLLOUT, 0};
  int ready;
  do {
    ready = ::poll(&entry, 1, -1);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

bool writeWhole(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilWritable(descriptor)) continue;
    return false;
  }
  return true;
}

}  // namespace nuvra
