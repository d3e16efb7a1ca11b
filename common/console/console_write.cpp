/*
 * Sends a text through write() piece by piece, with writeWhole relying on waitForEvents to sleep
 * while a non-blocking descriptor is full.
 */
#include "common/console/console_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace nuvra {

bool waitForEvents(int descriptor, short events, int timeoutMs) {
  pollfd entry{descriptor, events, 0};
  int ready;
  do {
    ready = ::poll(&entry, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  // An error or hang-up also counts as ready, so the caller's next write meets it and sets errno.
  return ready > 0;
}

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
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitForEvents(descriptor, POLLOUT)) continue;
    return false;
  }
  return true;
}

}  // namespace nuvra
