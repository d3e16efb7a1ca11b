#include "protocol/posix/descriptor_stream.h"

#include <unistd.h>

#include <poll.h>

#include <cerrno>

#include "common/console/console_write.h"

namespace nuvra::protocol {

std::size_t DescriptorSource::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(descriptor_, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && nuvra::waitForEvents(descriptor_, POLLIN)) continue;
    return 0;
  }
}

bool DescriptorSink::write(std::string_view bytes) { return nuvra::writeWhole(descriptor_, bytes); }

}  // namespace nuvra::protocol
