#pragma once
// The two ends of a message channel as bytes: a source read in blocks and a sink that takes
// whole writes. The message reader and writer know nothing else of the channel, so a server
// runs on standard input and output (protocol/posix) or, in tests, on strings.

#include <cstddef>
#include <string_view>

namespace nuvra::protocol {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next bytes, at most `size` of them, into `buffer`; 0 once the input has ended.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Every byte, or false when the channel refuses them (the peer is gone).
  virtual bool write(std::string_view bytes) = 0;
};

}  // namespace nuvra::protocol
