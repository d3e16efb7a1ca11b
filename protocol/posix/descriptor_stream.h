#pragma once
// The message channel on file descriptors (standard input and output): reads retried after
// interruptions, writes made whole with common's writeWhole.

#include "protocol/messages/byte_stream.h"

namespace nuvra::protocol {

class DescriptorSource : public ByteSource {
 public:
  explicit DescriptorSource(int descriptor) : descriptor_(descriptor) {}
  // A read error ends the input, as the end of the file does.
  std::size_t read(char* buffer, std::size_t size) override;

 private:
  int descriptor_;
};

class DescriptorSink : public ByteSink {
 public:
  explicit DescriptorSink(int descriptor) : descriptor_(descriptor) {}
  bool write(std::string_view bytes) override;

 private:
  int descriptor_;
};

}  // namespace nuvra::protocol
